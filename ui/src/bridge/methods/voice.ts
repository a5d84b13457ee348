import type { ModelStatusReply } from "../native.generated";

/** The speech model's state as the native side reports it. */
export type { ModelStatusReply as MaxModelStatus } from "../native.generated";

declare module "../methods" {
  interface Methods {
    max_config(params: {
      enabled: boolean;
      lang: string;
      comments: boolean;
      discord: boolean;
    }): null;
    max_prepare(): ModelStatusReply;
    max_status(): ModelStatusReply;
    /** `pcm`: base64 of 16-bit little-endian mono samples at 16 kHz. The answer comes as an event. */
    max_audio(params: { pcm: string }): { text: string };
  }
}
