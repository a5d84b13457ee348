import "./styles/index.css";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { startApp } from "./app/startup";

const container = document.getElementById("root");
if (container) {
  void startApp();
  createRoot(container).render(<App />);
}
