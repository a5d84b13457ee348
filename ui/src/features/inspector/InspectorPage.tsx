import { useState } from "react";
import { Badge, Card, EmptyState, Heading, Hint, Page, SearchInput } from "@/controls";
import { DiagnosticsGrid } from "@/features/connection/DiagnosticsGrid";
import { pick, useLanguage, useT } from "@/i18n";
import { useCurrentGame } from "@/state/live";
import { capabilitiesOf } from "@/telemetry/games";
import { UNAVAILABLE_CHANNELS } from "@/telemetry/registry";
import { labelOf } from "@/telemetry/wording";
import { listChannels } from "./channelRows";
import { ChannelTable } from "./ChannelTable";

function UnavailableCard() {
  const t = useT();
  const language = useLanguage();
  return (
    <Card>
      <Heading>{t("inspector.unavailable")}</Heading>
      <Hint>{t("inspector.unavailable.help")}</Hint>
      <div className="table-scroll">
        <table className="data-table" aria-label={t("inspector.unavailable")}>
          <tbody>
            {UNAVAILABLE_CHANNELS.map((entry) => (
              <tr key={entry.id}>
                <td>
                  <code>{entry.id}</code>
                </td>
                <td>{labelOf(entry, language)}</td>
                <td>
                  <Badge>{t("source.UNAVAILABLE")}</Badge>
                </td>
                <td className="muted">
                  {pick({ en: entry.reason, pt: entry.reasonPt }, language)}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Card>
  );
}

export function InspectorPage() {
  const t = useT();
  const game = useCurrentGame();
  const [search, setSearch] = useState("");
  const channels = listChannels(game, search);
  return (
    <Page
      title={t("inspector.title")}
      actions={
        <SearchInput value={search} onChange={setSearch} placeholder={t("inspector.search")} />
      }
    >
      <Card>
        {game.id === "ams2" && <Hint>{t("sessions.ams2Temperature")}</Hint>}
        <Heading>{t("inspector.raw")}</Heading>
        <DiagnosticsGrid />
      </Card>
      <Card>
        {channels.length > 0 ? (
          <ChannelTable channels={channels} game={game} />
        ) : (
          <EmptyState icon="Search" text={t("inspector.noMatch")} />
        )}
      </Card>
      {capabilitiesOf(game.id).unavailableList && <UnavailableCard />}
    </Page>
  );
}
