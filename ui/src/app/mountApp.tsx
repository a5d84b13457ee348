import { createRoot } from "react-dom/client";
import { App } from "./App";
import { startApp } from "./startup";

export function mountApp(root: HTMLElement): void {
  void startApp();
  createRoot(root).render(<App />);
}
