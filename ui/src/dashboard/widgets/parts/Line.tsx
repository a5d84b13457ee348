import type { CSSProperties, ReactNode } from "react";
import "./Line.css";

/** Watches sizes only, and digits are all equally wide, so a changing number costs nothing here. */
function shrinkToFit(content: HTMLElement): () => void {
  const line = content.parentElement ?? content;
  const observer = new ResizeObserver(() => {
    const factor = line.clientWidth / content.offsetWidth;
    content.style.transform = factor < 1 ? `scale(${factor})` : "";
  });
  observer.observe(line);
  observer.observe(content);
  return () => observer.disconnect();
}

interface LineProps {
  className?: string;
  style?: CSSProperties;
  children: ReactNode;
}

/** One line of text, aligned as the widget's style says, that shrinks where it would be cut off. */
export function Line({ className = "", style, children }: LineProps) {
  return (
    <div className={`w-line ${className}`} style={style}>
      <span ref={shrinkToFit}>{children}</span>
    </div>
  );
}

/** Takes no room when the text is empty. */
export function Label({ text }: { text: string }) {
  return text === "" ? null : <Line className="w-label">{text}</Line>;
}
