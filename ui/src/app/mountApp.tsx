import { createRoot } from "react-dom/client";
import { App } from "./App";
import { loadInterfaceFonts } from "@/styles/interfaceFonts";
import { startApp } from "./startup";

export function mountApp(root: HTMLElement): void {
  void startApp();
  loadInterfaceFonts();
  createRoot(root).render(<App />);
}
