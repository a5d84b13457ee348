/** The speech model's state as the native side reports it. */
export interface MaxModelStatus {
  model: "missing" | "downloading" | "ready" | "error";
  got: number;
  total: number;
  error: string | null;
}

declare module "../methods" {
  interface Methods {
    max_config(params: {
      enabled: boolean;
      lang: string;
      comments: boolean;
      discord: boolean;
    }): null;
    max_prepare(): MaxModelStatus;
    max_status(): MaxModelStatus;
    /** `pcm`: base64 of 16-bit little-endian mono samples at 16 kHz. The answer comes as an event. */
    max_audio(params: { pcm: string }): { text: string };
  }
}
