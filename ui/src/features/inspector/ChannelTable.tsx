import { useRef, useState } from "react";
import { Badge, tipAttributes } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { useTicker } from "@/state/live";
import { provenanceInGame, type Game } from "@/telemetry/games";
import type { ChannelDef } from "@/telemetry/registry";
import { displayUnit } from "@/telemetry/units";
import { descriptionOf, labelOf } from "@/telemetry/wording";
import { availabilityMark, ChangeClock, valueText } from "./channelRows";
import "./ChannelTable.css";

const REFRESHES_PER_SECOND = 10;

/** The columns that the ticker fills; React leaves them empty. */
const LIVE_COLUMN = { value: 2, available: 5, updated: 6 };

const PROVENANCE_TONES = { DIRECT: "direct", DERIVED: "derived", SYSTEM: "system" } as const;

function write(cell: HTMLElement | undefined, text: string): void {
  if (cell && cell.textContent !== text) {
    cell.textContent = text;
  }
}

function ChannelRow({ channel, game }: { channel: ChannelDef; game: Game }) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const provenance = provenanceInGame(channel, game.id);
  const description =
    game.id === "ams2" && channel.id === "delta.live"
      ? t("sessions.ams2Delta")
      : descriptionOf(channel);
  return (
    <tr>
      <td className="mono" {...tipAttributes(description)}>
        {channel.id}
      </td>
      <td>{labelOf(channel, language)}</td>
      <td className="num inspector-value" />
      <td className="muted">
        {channel.kind === "number" ? displayUnit(channel, units) : channel.kind}
      </td>
      <td className="inspector-source">
        <Badge tone={PROVENANCE_TONES[provenance]}>{provenance}</Badge>
        {channel.verification === "singleSource" && (
          <Badge title={t("source.singleSource.help")}>◐</Badge>
        )}
      </td>
      <td className="inspector-available" />
      <td className="num muted" />
    </tr>
  );
}

export function ChannelTable({ channels, game }: { channels: ChannelDef[]; game: Game }) {
  const t = useT();
  const language = useLanguage();
  const units = useSettings((settings) => settings.units);
  const body = useRef<HTMLTableSectionElement>(null);
  const [changes] = useState(() => new ChangeClock());

  useTicker((nowMs) => {
    channels.forEach((channel, row) => {
      const cells = body.current?.rows[row]?.cells;
      write(cells?.[LIVE_COLUMN.value], valueText(channel, units, language));
      write(cells?.[LIVE_COLUMN.available], availabilityMark(channel, game));
      write(cells?.[LIVE_COLUMN.updated], changes.ageText(channel, nowMs));
    });
  }, REFRESHES_PER_SECOND);

  return (
    <div className="table-scroll">
      <table className="data-table inspector-table">
        <thead>
          <tr>
            <th>{t("inspector.channel")}</th>
            <th />
            <th className="num">{t("inspector.value")}</th>
            <th>{t("inspector.unit")}</th>
            <th>{t("inspector.source")}</th>
            <th className="inspector-available">{t("inspector.available")}</th>
            <th className="num">{t("inspector.updated")}</th>
          </tr>
        </thead>
        <tbody ref={body}>
          {channels.map((channel) => (
            <ChannelRow key={channel.id} channel={channel} game={game} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
