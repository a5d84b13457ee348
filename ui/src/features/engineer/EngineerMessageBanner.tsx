import { useEffect } from "react";
import "./EngineerMessageBanner.css";
import { Icon } from "@/controls";
import { useT } from "@/i18n";
import { dismissMessage, useEngineerMessage } from "./link";

/** The engineer's newest message, over every page until its time is up, a click, or a newer one. */
export function EngineerMessageBanner() {
  const t = useT();
  const message = useEngineerMessage((state) => state.message);
  useEffect(() => {
    if (!message) {
      return;
    }
    const timer = setTimeout(() => {
      if (useEngineerMessage.getState().message?.id === message.id) {
        dismissMessage();
      }
    }, message.shownMs);
    return () => clearTimeout(timer);
  }, [message]);
  if (!message) {
    return null;
  }
  return (
    // A new message is a new element, so that it comes in as the first one did.
    <button
      key={message.id}
      type="button"
      className={`engineer-banner desk-${message.kind}`}
      role="alert"
      onClick={dismissMessage}
    >
      <Icon name="Headset" size={18} />
      <strong>{t("overlay.engineer")}</strong>
      <span>{message.text}</span>
    </button>
  );
}
