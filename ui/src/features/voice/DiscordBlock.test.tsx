// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import type { DiscordStatus } from "@/bridge/methods/discord";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { useSettings } from "@/settings/store";
import { DiscordBlock } from "./DiscordBlock";

const NOT_CONFIGURED: DiscordStatus = {
  configured: false,
  enabled: false,
  botName: null,
  volume: 1,
  inviteUrl: null,
  bot: { state: "off", botName: null, servers: 0, error: null, channel: null },
};
const TOKEN = "MTIz.a-bot-token-that-is-long-enough.xyz";

beforeEach(() => {
  useSettings.setState(useSettings.getInitialState());
  vi.useFakeTimers({ shouldAdvanceTime: true });
});
afterEach(() => vi.useRealTimers());

const nextPoll = () => act(() => vi.advanceTimersByTimeAsync(2000));

test("a failed status poll hides the bot's card but leaves the wizard open with its token", async () => {
  const answers: (DiscordStatus | Error)[] = [NOT_CONFIGURED, new Error("network"), NOT_CONFIGURED];
  fakeNativeSide({
    discord_status: () => {
      const answer = answers.shift() ?? NOT_CONFIGURED;
      if (answer instanceof Error) {
        throw answer;
      }
      return answer;
    },
  });
  const user = userEvent.setup({ advanceTimers: (ms) => vi.advanceTimersByTime(ms) });
  render(<DiscordBlock />);
  await user.click(await screen.findByText("Set up my bot (2 min)"));
  await user.click(screen.getByText("Next"));
  await user.type(screen.getByLabelText("Bot token"), TOKEN);

  await nextPoll();
  expect(screen.queryByText("Set up my bot (2 min)")).toBeNull();
  expect(screen.getByLabelText("Bot token")).toHaveProperty("value", TOKEN);

  await nextPoll();
  expect(screen.getByText("Set up my bot (2 min)")).toBeTruthy();
  expect(screen.getByLabelText("Bot token")).toHaveProperty("value", TOKEN);
  expect(screen.getByRole("button", { name: "Connect" })).toHaveProperty("disabled", false);
});
