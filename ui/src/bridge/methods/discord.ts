export type DiscordBotState = "off" | "connecting" | "waiting" | "inVoice" | "error";

export interface DiscordStatus {
  configured: boolean;
  enabled: boolean;
  /** The bot application's name; null until a token has been saved. */
  botName: string | null;
  /** 0 to 1; null when the stored volume is not a number. */
  volume: number | null;
  /** Null until a token has been saved. */
  inviteUrl: string | null;
  bot: {
    state: DiscordBotState;
    botName: string | null;
    /** "Server › Channel" while in voice. */
    channel: string | null;
    /** "invalidToken", "network", "voice" or "other". */
    error: string | null;
    servers: number;
  };
}

/** `ok` with the step reached, and whatever else the bot said about it. */
export type DiscordTest = { ok: boolean; step: string } & Record<string, unknown>;

declare module "../methods" {
  interface Methods {
    discord_status(): DiscordStatus;
    discord_save(params: { token: string }): DiscordStatus;
    discord_open(params: { page: "portal" | "invite" }): null;
    discord_test(): DiscordTest;
    discord_volume(params: { volume: number }): DiscordStatus;
    discord_forget(): DiscordStatus;
    discord_enable(params: { enabled: boolean }): DiscordStatus;
    open_mic_settings(): null;
  }
}
