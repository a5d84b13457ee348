export interface DiscordStatus {
  configured: boolean;
  enabled: boolean;
  botName: string;
  /** 0 to 1. */
  volume: number;
  bot: {
    state: string;
    servers: number;
    error?: string | null;
    channel?: string | null;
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
    discord_enable(params: { enabled: boolean }): null;
    open_mic_settings(): null;
  }
}
