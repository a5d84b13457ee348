export default {
  "overlay.title": "OBS overlay",
  "overlay.hint":
    "Shows a dashboard screen over your stream, with a transparent background. Only this computer can open it.",
  "overlay.enabled": "Turn on the overlay",
  "overlay.failed": "The overlay could not be started",
  "overlay.screen": "Screen shown",
  "overlay.follow": "The screen shown in the app",
  "overlay.game.hint":
    "Shown over the game on Windows, with a transparent background. The game must run borderless or windowed. {toggle} shows and hides it; {edit} edits it over the game.",
  "overlay.shortcutTaken":
    "Couldn't use {key}: another program already uses that combination. Pick another in Settings → Shortcuts.",
  "overlay.edit.title": "Editing the overlay",
  "overlay.edit.empty":
    "This screen has no widgets yet. Add them in the Editor (Game overlay screen) and come back. Esc or Done to go back to the game.",
  "overlay.edit.hint":
    "Drag widgets to move them and use the corner to resize. Esc, {key} or Done to go back to the game.",
  "overlay.edit.done": "Done",
  "overlay.engineer": "Engineer",
  "overlay.edit.resize": "Resize",
  "overlay.bar.game": "Game overlay",
  "overlay.bar.computerOnly": "The game overlay works in the computer app.",
  "overlay.bar.apply": "Apply as overlay",
  "overlay.bar.applied": "Overlay on. Use {key} to hide and show it.",
  "overlay.bar.off": "Turn overlay off",
  "overlay.bar.edit": "Edit over the game",
  "overlay.bar.stream": "Stream overlay",
  "overlay.bar.streamOn":
    "This screen goes to the stream. In OBS, add a Browser source with the copied address.",
  "overlay.bar.streamOff": "Turn on the OBS overlay in Settings to stream this screen.",
  "overlay.bar.copy": "Copy OBS address",
  "overlay.bar.openSettings": "Open Settings",
  "overlay.game.opacity": "Widget background in the game overlay",
  "overlay.bgOpacity": "Widgets' background",
  "overlay.copy": "Copy",
  "overlay.copied": "Address copied",
  "overlay.copyAll": "Copy all addresses",
  "overlay.copyWidget": "Copy the address of {name}",
  "overlay.obs":
    "In OBS: Sources → + → Browser, paste the address, width 1920 and height 1080. In Streamlabs: + Source → Browser Source, same address and size.",
  "overlay.obsWidget":
    "In OBS: Sources → + → Browser, paste the widget's address and use the width and height shown next to it. Changes made in the Editor show up in OBS on their own.",
  "overlay.noWidgets":
    "This screen has no widgets. Build one in the Editor (it can be a screen just for the stream).",
  "overlay.widgets": "Widgets on their own",
  "overlay.widgetsHint":
    "Each widget of the screen chosen above has an address of its own. Add them one by one in OBS and build your layout there: position and size are up to you.",
  "overlay.phone.title": "Dashboard on a phone or tablet",
  "overlay.phone.enabled": "Phone dashboard (same Wi‑Fi)",
  "overlay.phone.hint":
    "Opens a dashboard screen in the phone's browser (iPhone or Android), nothing to install. The phone must be on the same Wi‑Fi network as this computer.",
  "overlay.phone.how":
    'Send this address to the phone (WhatsApp, e-mail) and open it in the browser. Tip: "Add to Home Screen" leaves an icon like an app\'s.',
  "overlay.phone.newLink": "Change the link (the old one stops working)",
  "overlay.phone.noNetwork":
    "Couldn't find this computer's network. Check that it is on Wi‑Fi or cable.",
  "overlay.phone.private":
    "The link carries a secret key: without the link nobody sees anything. It only shows the dashboard and changes nothing in the app. If you sent it to someone by mistake, change the link.",
  "remote.copyManually": "Copy did not work here — select the code and copy it.",
};
