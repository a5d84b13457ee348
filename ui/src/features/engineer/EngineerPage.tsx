import { useState } from "react";
import { buildSettings } from "@/buildSettings";
import { Button, Card, Field, Hint, Icon, MoreOptions, Page, TextInput, Toggle } from "@/controls";
import { tipAttributes } from "@/controls/tip";
import { useT } from "@/i18n";
import { copyText } from "@/platform/clipboard";
import { patchSettings, useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";
import { EngineerDesk } from "./EngineerDesk";
import { LibrarySyncCard } from "./LibrarySyncCard";
import { connect, startSharing, stopSharing } from "./link";
import { PathBadge, showLinkError } from "./LinkParts";
import { useRemoteRole } from "./role";
import "./EngineerPage.css";

const MAX_NAME_CHARS = 40;

function NameField() {
  const t = useT();
  const name = useSettings((settings) => settings.remote.name);
  return (
    <Field label={t("remote.name")} wide>
      <TextInput
        value={name}
        maxLength={MAX_NAME_CHARS}
        placeholder={t("remote.namePlaceholder")}
        onChange={(typed) => patchSettings("remote", { name: typed })}
      />
    </Field>
  );
}

function ShareCard() {
  const t = useT();
  const status = useRemoteRole((state) => state.status);
  const beep = useSettings((settings) => settings.remote.beep);
  const [starting, setStarting] = useState(false);
  const share = () => {
    setStarting(true);
    startSharing()
      .catch((error: unknown) => showLinkError(error, t))
      .finally(() => setStarting(false));
  };
  const copy = (code: string) => copyText(code, t("remote.share.copied"));
  return (
    <Card className="engineer-card" data-testid="engineer-share">
      <h2 className="engineer-card-title" {...tipAttributes(t("remote.share.help"))}>
        <Icon name="Radio" size={18} />
        {t("remote.share.title")}
      </h2>
      <Hint>{t("remote.share.lead")}</Hint>
      {status.role !== "sharing" ? (
        <>
          <NameField />
          <Button
            variant="primary"
            icon="Radio"
            disabled={starting || status.role === "engineer"}
            onClick={share}
          >
            {starting ? t("remote.share.starting") : t("remote.share.start")}
          </Button>
        </>
      ) : (
        <>
          <Field label={t("remote.share.code")} wide>
            <textarea
              className="engineer-code"
              rows={3}
              readOnly
              value={status.code}
              aria-label={t("remote.share.code")}
              onFocus={(event) => event.currentTarget.select()}
            />
          </Field>
          <div className="row">
            <Button icon="Copy" onClick={() => void copy(status.code)}>
              {t("remote.share.copy")}
            </Button>
            <Button
              variant="danger"
              onClick={() => void stopSharing().catch((error: unknown) => showLinkError(error, t))}
            >
              {t("remote.share.stop")}
            </Button>
          </div>
          <h3>{t("remote.share.engineers")}</h3>
          {status.engineers.length === 0 ? (
            <Hint>{t("remote.share.waiting")}</Hint>
          ) : (
            <ul className="engineer-list">
              {status.engineers.map((engineer) => (
                <li key={engineer.id}>
                  <span>{engineer.name.trim() || t("remote.share.engineer")}</span>
                  <PathBadge path={engineer.path} />
                </li>
              ))}
            </ul>
          )}
          <Toggle
            label={t("remote.beep")}
            checked={beep}
            onChange={(on) => patchSettings("remote", { beep: on })}
          />
        </>
      )}
    </Card>
  );
}

function ConnectCard() {
  const t = useT();
  const sharing = useRemoteRole((state) => state.status.role === "sharing");
  const [code, setCode] = useState("");
  const [connecting, setConnecting] = useState(false);
  const go = () => {
    setConnecting(true);
    connect(code.trim())
      .then((driver) => {
        toast(t("remote.connect.done", { name: driver || t("remote.driver") }), "success");
        setCode("");
      })
      .catch((error: unknown) => showLinkError(error, t))
      .finally(() => setConnecting(false));
  };
  return (
    <Card className="engineer-card" data-testid="engineer-connect">
      <h2 className="engineer-card-title" {...tipAttributes(t("remote.connect.help"))}>
        <Icon name="Headset" size={18} />
        {t("remote.connect.title")}
      </h2>
      <Hint>{t("remote.connect.lead")}</Hint>
      <NameField />
      <Field label={t("remote.connect.code")} wide>
        <textarea
          className="engineer-code"
          rows={3}
          value={code}
          placeholder={t("remote.connect.placeholder")}
          aria-label={t("remote.connect.code")}
          onChange={(event) => setCode(event.target.value)}
        />
      </Field>
      <Button
        variant="primary"
        icon="Headset"
        disabled={connecting || !code.trim() || sharing}
        onClick={go}
      >
        {connecting ? t("remote.connect.connecting") : t("remote.connect.go")}
      </Button>
      {sharing && <Hint>{t("remote.connect.stopFirst")}</Hint>}
    </Card>
  );
}

export function EngineerPage() {
  const t = useT();
  const following = useRemoteRole((state) => state.status.role === "engineer");
  // The shell knows whether a relay is set for this run; the build setting is its default.
  const relay = useRemoteRole((state) => state.status.relay ?? buildSettings.relay !== "");
  if (following) {
    return (
      <Page title={t("remote.title")} className="engineer-page">
        <EngineerDesk />
      </Page>
    );
  }
  return (
    <Page title={t("remote.title")} className="engineer-page">
      <Hint>{t("remote.intro")}</Hint>
      <div className="engineer-cards">
        <ShareCard />
        <ConnectCard />
      </div>
      <MoreOptions>
        <LibrarySyncCard />
        <Hint className="engineer-privacy" data-testid="remote-privacy">
          {t("remote.privacy")} {t(relay ? "remote.privacy.relay" : "remote.privacy.noRelay")}
        </Hint>
      </MoreOptions>
    </Page>
  );
}
