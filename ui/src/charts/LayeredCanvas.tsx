import type { HTMLAttributes, Ref } from "react";
import { classNames } from "@/base/classNames";
import type { LayeredSurface } from "./layers";
import "./LayeredCanvas.css";

interface LayeredCanvasProps extends HTMLAttributes<HTMLDivElement> {
  surface: LayeredSurface;
  ref?: Ref<HTMLDivElement>;
}

/** The still canvas with the moving one over it; pointers and wheels go to the box around both. */
export function LayeredCanvas({ surface, className, ...rest }: LayeredCanvasProps) {
  return (
    <div className={classNames("layered-canvas", className)} {...rest}>
      <canvas ref={surface.still.ref} className="layer-still" />
      <canvas ref={surface.moving.ref} className="layer-moving" />
    </div>
  );
}
