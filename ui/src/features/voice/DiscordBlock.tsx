import { useEffect, useState } from "react";
import { request } from "@/bridge/bridge";
import type { DiscordStatus } from "@/bridge/methods/discord";
import { Button, Field, Heading, Slider } from "@/controls";
import { t as translate, useT } from "@/i18n";
import { toast } from "@/state/toasts";
import { DiscordBotWizard } from "./DiscordBotWizard";
import { botErrorKey, botStateText, testFailureText } from "./discordText";

const POLL_MS = 2000;

export function toastBotError(error: unknown): void {
  toast(translate(botErrorKey(error)), "error");
}

interface BotCardProps {
  status: DiscordStatus;
  onStatus(status: DiscordStatus): void;
  onSetUp(): void;
}

function BotCard({ status, onStatus, onSetUp }: BotCardProps) {
  const t = useT();
  const replaceWith = (call: Promise<DiscordStatus>) => call.then(onStatus, toastBotError);

  async function test() {
    try {
      const result = await request("discord_test");
      if (result.ok) {
        toast(t("discord.testOk"), "success");
      } else {
        toast(testFailureText(t, result), "error");
      }
    } catch (error) {
      toastBotError(error);
    }
  }

  return (
    <div className="voice-block">
      <Heading tip={t("discord.hint")}>{t("discord.title")}</Heading>
      {status.configured ? (
        <>
          <p className="voice-state">
            <strong>{t("discord.bot", { name: status.botName ?? "" })}</strong>
            <span>{botStateText(t, status)}</span>
          </p>
          {status.enabled && (
            <Field label={t("discord.volume")} tip={t("discord.volumeTip")}>
              <Slider
                value={status.volume ?? 0}
                onChange={(volume) => void replaceWith(request("discord_volume", { volume }))}
              />
            </Field>
          )}
          <div className="row">
            <Button
              icon="Volume2"
              tip={t("discord.testTip")}
              disabled={status.bot.state !== "inVoice"}
              onClick={() => void test()}
            >
              {t("discord.test")}
            </Button>
            <Button
              icon="UserPlus"
              tip={t("discord.addServerTip")}
              onClick={() => request("discord_open", { page: "invite" }).catch(toastBotError)}
            >
              {t("discord.addServer")}
            </Button>
            <Button
              icon="Trash2"
              variant="danger"
              tip={t("discord.forgetTip")}
              onClick={() => void replaceWith(request("discord_forget"))}
            >
              {t("discord.forget")}
            </Button>
          </div>
        </>
      ) : (
        <div className="row">
          <Button variant="primary" icon="Bot" onClick={onSetUp}>
            {t("discord.setup")}
          </Button>
        </div>
      )}
    </div>
  );
}

/**
 * The user's own bot, which carries the engineer into their Discord call. A failed poll hides the
 * bot's card until the next answer, but never the wizard, which holds the token being typed.
 */
export function DiscordBlock() {
  const [status, setStatus] = useState<DiscordStatus | null>(null);
  const [wizardOpen, setWizardOpen] = useState(false);

  useEffect(() => {
    let current = true;
    const poll = () =>
      request("discord_status").then(
        (answer) => current && setStatus(answer),
        () => current && setStatus(null),
      );
    void poll();
    const timer = setInterval(poll, POLL_MS);
    return () => {
      current = false;
      clearInterval(timer);
    };
  }, []);

  return (
    <>
      {status && (
        <BotCard status={status} onStatus={setStatus} onSetUp={() => setWizardOpen(true)} />
      )}
      {wizardOpen && (
        <DiscordBotWizard
          botName={status?.botName ?? null}
          onSaved={setStatus}
          onClose={() => setWizardOpen(false)}
        />
      )}
    </>
  );
}
