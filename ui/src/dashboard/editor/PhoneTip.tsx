import { useState } from "react";
import { localStore } from "@/base/webStorage";
import { IconButton } from "@/controls";
import { useT } from "@/i18n";

const DISMISSED_KEY = "corvane.tip.phoneEditor";
const PHONE_QUERY = "(max-width: 720px)";

const dismissed = () => localStore.get(DISMISSED_KEY) !== null;

/** On a phone: the editor works, but a computer is more comfortable. Shown until closed once. */
export function PhoneTip() {
  const t = useT();
  const [shown, setShown] = useState(() => !dismissed() && matchMedia(PHONE_QUERY).matches);
  if (!shown) {
    return null;
  }
  function close() {
    setShown(false);
    // Where it cannot be stored, it shows again next time, which is all that is lost.
    localStore.set(DISMISSED_KEY, "0");
  }
  return (
    <div className="editor-phone-tip row">
      <span>{t("editor.phoneTip")}</span>
      <IconButton icon="X" label={t("common.close")} onClick={close} />
    </div>
  );
}
