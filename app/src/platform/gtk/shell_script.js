// Runs in every window before the page's own scripts. JSON crosses as text in both directions.
(() => {
  const shell = window.webkit.messageHandlers.corvane;
  const invoke = (call) => shell.postMessage(call).then(JSON.parse);
  let onEvent;

  window.__CORVANE_SHELL__ = Object.freeze({
    request: (method, params) =>
      invoke({ command: "request", method, params: JSON.stringify(params) }),
    subscribe(listener) {
      onEvent = listener;
      return invoke({ command: "subscribe" });
    },
    // The native side's way in.
    deliver: (event) => onEvent?.(JSON.parse(event)),
  });
})();
