import { Badge, Section, type Tone } from "@/controls";
import { pick, useLanguage, useT, type TextKey } from "@/i18n";
import { capabilitiesOf, provenanceInGame } from "@/telemetry/games";
import { channelById, PACKET_LABEL, type Provenance } from "@/telemetry/registry";
import { rewordForGame } from "@/telemetry/wording";
import { useDocument } from "../../document/store";
import type { WidgetNode } from "../../document/types";
import { bindingOf } from "../../widgets/binding";
import type { WidgetType } from "../../widgets/catalogue/widgetType";

export const SOURCE_TEXTS: Record<Provenance, TextKey> = {
  DIRECT: "editor.fromGame",
  DERIVED: "editor.calculated",
  SYSTEM: "editor.app",
};
export const SOURCE_TONES: Record<Provenance, Tone> = {
  DIRECT: "direct",
  DERIVED: "derived",
  SYSTEM: "system",
};

/** The widget's type and where its data comes from. */
export function NodeBadges({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const binding = bindingOf(type, node.config);
  return (
    <div className="row">
      <Badge>{rewordForGame(pick(type.name, language))}</Badge>
      <Badge tone={SOURCE_TONES[binding.provenance]}>{t(SOURCE_TEXTS[binding.provenance])}</Badge>
      {capabilitiesOf(game).packets && binding.requires !== "packet.A" && (
        <Badge tone="warn">{PACKET_LABEL[binding.requires]}</Badge>
      )}
      {binding.singleSource && (
        <Badge title={t("source.singleSource.help")}>◐ {t("editor.singleCommunitySource")}</Badge>
      )}
    </div>
  );
}

const AMS2_TEMPERATURES = /^tyres\.(fl|fr|rl|rr)\.temperature$/;

/** Automobilista 2 sends these in its own way, which the catalogue's words do not describe. */
function ams2Description(game: string, channelId: string, t: ReturnType<typeof useT>) {
  if (game !== "ams2") {
    return null;
  }
  if (channelId === "delta.live") {
    return t("sessions.ams2Delta");
  }
  return AMS2_TEMPERATURES.test(channelId) ? t("sessions.ams2Temperature") : null;
}

/** What the widget shows, and where each of its channels comes from. */
export function DocumentationSection({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const channels = bindingOf(type, node.config).channels.flatMap((id) => channelById(id) ?? []);
  return (
    <Section title={t("editor.documentation")} defaultOpen={false}>
      <p>{rewordForGame(pick(type.description, language))}</p>
      {channels.map((channel) => (
        <div key={channel.id} className="panel-doc">
          <strong>{language === "pt-BR" ? channel.labelPt : channel.label}</strong>{" "}
          <code>{channel.id}</code>{" "}
          <Badge tone={SOURCE_TONES[provenanceInGame(channel, game)]}>
            {t(SOURCE_TEXTS[provenanceInGame(channel, game)])}
          </Badge>
          {capabilitiesOf(game).unavailableList && (
            <p>
              {t("editor.requiresLabel")}: {PACKET_LABEL[channel.requires]}
            </p>
          )}
          {channel.unit && <p>{channel.unit}</p>}
          <p>{ams2Description(game, channel.id, t) ?? rewordForGame(channel.description)}</p>
          {channel.formula && (
            <p>
              {t("editor.calculation")}: {channel.formula}
            </p>
          )}
        </div>
      ))}
    </Section>
  );
}
