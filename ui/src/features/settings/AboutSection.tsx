import { useState } from "react";
import { request } from "@/bridge/bridge";
import { Badge, Button, Hint, KeyValueGrid, MoreOptions } from "@/controls";
import { SupportButton } from "@/features/support/SupportButton";
import { TermsDialog } from "@/features/terms/TermsDialog";
import { UpdatePanel } from "@/features/updates/UpdatePanel";
import { useT } from "@/i18n";
import { useReply } from "@/state/useReply";
import { NO_VALUE } from "@/telemetry/wording";
import "./AboutSection.css";

function BuildFacts() {
  const t = useT();
  const info = useReply(() => request("app_info")).data;
  const packets = info?.protocolSupport.map(({ packet, supported }) => (
    <Badge
      key={packet}
      tone={supported ? "ok" : "neutral"}
    >{`${packet} ${supported ? "✓" : NO_VALUE}`}</Badge>
  ));
  return (
    <KeyValueGrid
      className="about-facts"
      entries={[
        [t("settings.version"), info?.appVersion ?? NO_VALUE],
        [t("settings.protocol"), packets ?? NO_VALUE],
        [t("settings.carDb"), info ? `${info.carDatabaseVersion} · ${info.carCount}` : NO_VALUE],
        [t("settings.channels"), info?.channelCount ?? NO_VALUE],
      ]}
    />
  );
}

export function AboutSection() {
  const t = useT();
  const [termsOpen, setTermsOpen] = useState(false);
  return (
    <>
      <UpdatePanel inSettings />
      <BuildFacts />
      <MoreOptions label={t("settings.privacyTitle")}>
        <Hint>{t("settings.privacy")}</Hint>
        <Hint>{t("settings.rights")}</Hint>
      </MoreOptions>
      <div className="row">
        <SupportButton variant="primary" />
        <Button icon="FileText" onClick={() => setTermsOpen(true)}>
          {t("terms.open")}
        </Button>
      </div>
      {termsOpen && <TermsDialog onClose={() => setTermsOpen(false)} />}
    </>
  );
}
