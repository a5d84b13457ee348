/** The Discord bot's state and failures in words. */
import type { DiscordStatus, DiscordTest } from "@/bridge/methods/discord";
import { errorText } from "@/base/errors";
import type { TextKey, Translate } from "@/i18n";

export function botStateText(t: Translate, { enabled, bot }: DiscordStatus): string {
  if (!enabled) {
    return t("discord.state.off");
  }
  switch (bot.state) {
    case "connecting":
      return t("discord.state.connecting");
    case "waiting":
      if (bot.servers === 0) {
        return t("discord.state.noServer");
      }
      return t(bot.error === "voice" ? "discord.err.voice" : "discord.state.waiting");
    case "inVoice":
      return t("discord.state.inVoice", { channel: bot.channel ?? "" });
    case "error":
      return t(bot.error === "invalidToken" ? "discord.err.invalidToken" : "discord.err.other");
    default:
      return t("discord.state.off");
  }
}

export function botErrorKey(error: unknown): TextKey {
  const text = errorText(error);
  if (text.includes("invalidToken")) {
    return "discord.err.invalidToken";
  }
  return text.includes("network") ? "discord.err.network" : "discord.err.other";
}

/** "The test did not play in Discord (join; channel=race)". */
export function testFailureText(t: Translate, { ok: _ok, step, ...details }: DiscordTest): string {
  const extra = Object.entries(details)
    .map(([name, value]) => `${name}=${String(value)}`)
    .join(" ");
  return `${t("discord.testFail")} (${step}${extra ? `; ${extra}` : ""})`;
}
