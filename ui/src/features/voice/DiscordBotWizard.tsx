import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { DiscordStatus } from "@/bridge/methods/discord";
import { classNames } from "@/base/classNames";
import { Button, Hint, Input, Modal } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { toastBotError } from "./DiscordBlock";

const MIN_TOKEN_LENGTH = 30;
const STEPS: readonly { title: TextKey; text: TextKey }[] = [
  { title: "discord.wizard.s1", text: "discord.wizard.s1Text" },
  { title: "discord.wizard.s2", text: "discord.wizard.s2Text" },
  { title: "discord.wizard.s3", text: "discord.wizard.s3Text" },
  { title: "discord.wizard.s4", text: "discord.wizard.s4Text" },
];

interface DiscordBotWizardProps {
  botName: string | null;
  onSaved(status: DiscordStatus): void;
  onClose(): void;
}

/** Four steps from nothing to a bot in the user's server. */
export function DiscordBotWizard({ botName, onSaved, onClose }: DiscordBotWizardProps) {
  const t = useT();
  const [step, setStep] = useState(0);
  const [token, setToken] = useState("");
  const [checking, setChecking] = useState(false);
  const [name, setName] = useState(botName ?? "");
  const open = (page: "portal" | "invite") =>
    request("discord_open", { page }).catch(toastBotError);

  async function connect() {
    setChecking(true);
    try {
      const status = await request("discord_save", { token });
      setToken("");
      setName(status.botName ?? "");
      onSaved(status);
      setStep(2);
    } catch (error) {
      toastBotError(error);
    } finally {
      setChecking(false);
    }
  }

  const actions = [
    <>
      <Button icon="ExternalLink" onClick={() => void open("portal")}>
        {t("discord.wizard.openPortal")}
      </Button>
      <Button variant="primary" onClick={() => setStep(1)}>
        {t("discord.wizard.next")}
      </Button>
    </>,
    <>
      <Button onClick={() => setStep(0)}>{t("discord.wizard.back")}</Button>
      <Button
        variant="primary"
        disabled={checking || token.trim().length < MIN_TOKEN_LENGTH}
        onClick={() => void connect()}
      >
        {checking ? t("discord.wizard.checking") : t("discord.wizard.connect")}
      </Button>
    </>,
    <>
      <Button icon="UserPlus" onClick={() => void open("invite")}>
        {t("discord.wizard.invite")}
      </Button>
      <Button variant="primary" onClick={() => setStep(3)}>
        {t("discord.wizard.next")}
      </Button>
    </>,
    <Button variant="primary" onClick={onClose}>
      {t("discord.wizard.done")}
    </Button>,
  ];

  return (
    <Modal title={t("discord.wizard.title")} width={560} onClose={onClose}>
      <ol className="discord-steps">
        {STEPS.map(({ title, text }, index) => (
          <li key={title} className={classNames(index === step && "on", index < step && "done")}>
            <strong>{t(title)}</strong>
            {index === step && (
              <div className="discord-step-body">
                <p>{t(text, { name })}</p>
                {index === 1 && (
                  <>
                    <Input
                      type="password"
                      spellCheck={false}
                      label={t("discord.wizard.token")}
                      placeholder={t("discord.wizard.tokenHint")}
                      value={token}
                      onChange={setToken}
                    />
                    <Hint>{t("discord.wizard.tokenSafe")}</Hint>
                  </>
                )}
                <div className="row">{actions[index]}</div>
              </div>
            )}
          </li>
        ))}
      </ol>
    </Modal>
  );
}
