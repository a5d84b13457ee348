import { useEffect, useState } from "react";
import { onEvent } from "@/bridge/events";
import { Icon } from "@/controls";
import { useT } from "@/i18n";
import { shownMessage, type ShownMessage } from "./engineerMessage";

/**
 * The newest message of the remote engineer, over the game until its kind's time is up or a newer
 * one takes its place. It never takes the mouse.
 */
export function EngineerMessageCard() {
  const t = useT();
  const [message, setMessage] = useState<ShownMessage | null>(null);
  useEffect(() => onEvent("engineerMessage", (event) => setMessage(shownMessage(event))), []);
  useEffect(() => {
    if (!message) {
      return;
    }
    const timer = setTimeout(() => setMessage(null), message.shownMs);
    return () => clearTimeout(timer);
  }, [message]);
  if (!message) {
    return null;
  }
  return (
    <div className="overlay-message tone-info" role="alert">
      <Icon name="Headset" size={22} />
      <div>
        <strong>{t("overlay.engineer")}</strong>
        <p>{message.text}</p>
      </div>
    </div>
  );
}
