export { default as dashboard } from "./dashboard";
export { default as errors } from "./errors";
export { default as general } from "./general";
export { default as navigation } from "./navigation";
export { default as notices } from "./notices";
export { default as widgets } from "./widgets";
