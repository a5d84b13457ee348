import { localStore } from "@/base/webStorage";
import type { InterfaceBridge } from "./form";
import type { Method, Methods } from "./methods";
import type { VersionInfo } from "./methods/documents";

const SETTINGS_KEY = "kelvra7.settings";
const MAX_VERSIONS = 30;
const VERSION_ID_DIGITS = 13;

function documentKey(game?: string): string {
  return game && game !== "gt7" ? `kelvra7.document.${game}` : "kelvra7.document";
}

/** With no native side, documents live in web storage and their versions in memory. */
export function createOfflineBridge(): InterfaceBridge {
  let versions: { info: VersionInfo; json: string }[] = [];

  const emulated: Partial<Methods> = {
    load_app_settings: () => localStore.get(SETTINGS_KEY),
    save_app_settings({ json }) {
      localStore.set(SETTINGS_KEY, json);
      return null;
    },
    load_document: ({ game }) => localStore.get(documentKey(game)),
    save_document({ json, game }) {
      localStore.set(documentKey(game), json);
      return null;
    },
    version_save({ label = "", json }) {
      let at = Date.now();
      while (versions.some(({ info }) => info.at === at)) {
        at++;
      }
      const id = String(at).padStart(VERSION_ID_DIGITS, "0");
      const info = { id, at, label, bytes: json.length };
      versions = [{ info, json }, ...versions].slice(0, MAX_VERSIONS);
      return info;
    },
    version_list: () => versions.map(({ info }) => info),
    version_load: ({ id }) => versions.find(({ info }) => info.id === id)?.json ?? null,
    version_delete({ id }) {
      versions = versions.filter(({ info }) => info.id !== id);
      return null;
    },
  };

  return {
    kind: "none",
    native: false,
    async call(method, params = {}) {
      const answer = emulated[method as Method];
      if (!answer) {
        throw new Error("telemetry engine unavailable");
      }
      return answer(params as never);
    },
  };
}
