import { errorText } from "@/base/errors";
import type { PushedEvent } from "./events";
import type { InterfaceBridge } from "./form";

/** What the shell puts into each of its windows. Parameters, replies and events are values. */
export interface Shell {
  request(method: string, params: object): Promise<unknown>;
  subscribe(onEvent: (event: PushedEvent) => void): Promise<unknown>;
}

declare global {
  interface Window {
    __CORVANE_SHELL__?: Shell;
  }
}

export async function connectNative(
  shell: Shell,
  dispatch: (event: PushedEvent) => void,
): Promise<InterfaceBridge> {
  // The shell holds the next frame back until this one is drawn, so frames never queue up.
  let acknowledging = false;
  function acknowledgeWhenDrawn(): void {
    if (acknowledging) {
      return;
    }
    acknowledging = true;
    requestAnimationFrame(() => {
      acknowledging = false;
      shell.request("frame_ack", {}).catch(() => undefined);
    });
  }

  await shell.subscribe((event) => {
    dispatch(event);
    if (event.t === "frame") {
      acknowledgeWhenDrawn();
    }
  });

  return {
    kind: "nativeShell",
    native: true,
    call: (method, params = {}) =>
      shell.request(method, params).catch((error: unknown) => {
        throw new Error(errorText(error));
      }),
  };
}
