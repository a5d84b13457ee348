/** One way to reach the native side. Features use `request` and do not care which one it is. */
export interface InterfaceBridge {
  kind: "nativeShell" | "ws" | "none";
  /** The page runs in one of Corvane's own windows. */
  native: boolean;
  /** Resolves with the reply, or rejects with an `Error` that holds the native side's text. */
  call(method: string, params?: object): Promise<unknown>;
}
