import type { UpdateStatus } from "../native.generated";

export type { UpdateStatus as UpdateSnapshot } from "../native.generated";

declare module "../methods" {
  interface Methods {
    updater_status(): UpdateStatus;
    updater_check(): UpdateStatus;
    updater_apply(): UpdateStatus;
    /** Answers nothing: the program is restarting. */
    updater_restart(): null;
  }
}

declare module "../events" {
  interface Events {
    update: UpdateStatus;
  }
}
