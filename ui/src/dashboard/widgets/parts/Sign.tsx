import { useLiveElement } from "../../runtime/liveElement";
import { LiveValue, type Reading } from "./LiveValue";

interface SignProps {
  /** Called on every tick of the widget. Without a `background` the widget's own shows. */
  read(nowMs: number): Reading & { background?: string };
  fontSize: number;
}

/** A word or two on a background that fills the whole widget. */
export function Sign({ read, fontSize }: SignProps) {
  const backdrop = useLiveElement();
  const paintBackdrop = (nowMs: number) => {
    const reading = read(nowMs);
    backdrop.style("background", reading.background ?? "");
    return reading;
  };
  return (
    <>
      <div ref={backdrop.ref} className="w-backdrop" />
      <LiveValue read={paintBackdrop} fontSize={fontSize} />
    </>
  );
}
