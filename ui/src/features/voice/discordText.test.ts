import { expect, test } from "vitest";
import type { DiscordBotState, DiscordStatus } from "@/bridge/methods/discord";
import { t } from "@/i18n";
import { botErrorKey, botStateText, testFailureText } from "./discordText";

const status = (enabled: boolean, bot: Partial<DiscordStatus["bot"]>): DiscordStatus => ({
  configured: true,
  enabled,
  botName: "Pit Crew",
  volume: 1,
  inviteUrl: null,
  bot: { state: "waiting", botName: "Pit Crew", channel: null, error: null, servers: 1, ...bot },
});

test.each<[DiscordStatus, string]>([
  [status(false, { state: "inVoice" }), "Bot off."],
  [status(true, { servers: 0 }), "Online, but not in any server yet: use “Add to a server”."],
  [status(true, { error: "voice" }), "The bot couldn't join your channel. Check that it"],
  [status(true, { state: "inVoice", channel: "Race {night}" }), "On the radio in Race {night}."],
  [status(true, { state: "error", error: "invalidToken" }), "Discord didn't accept this token."],
  [status(true, { state: "error", error: "gateway" }), "Something went wrong with the bot."],
  // A state that a newer native side might add.
  [status(true, { state: "sleeping" as DiscordBotState }), "Bot off."],
])("the bot's state %#", (shown, text) => {
  expect(botStateText(t, shown)).toContain(text);
});

test("failures are told by what the native side said", () => {
  const keys = ["bot: invalidToken", "network unreachable", "boom"].map((text) =>
    botErrorKey(new Error(text)),
  );
  expect(keys).toEqual(["discord.err.invalidToken", "discord.err.network", "discord.err.other"]);
  expect(testFailureText(t, { ok: false, step: "join", channel: "race", code: 4 })).toBe(
    "The test did not play in Discord (join; channel=race code=4)",
  );
});
