export default {
  "settings.title": "Settings",
  "settings.index": "Settings index",
  "settings.search": "Search settings",
  "settings.noMatch": "No setting with that name.",
  "settings.technical": "Technical mode",
  "settings.technicalTip":
    "Shows every option and technical detail at once. Off, each screen shows the essentials and the rest sits under “More options”.",
  "settings.group.start": "Getting started",
  "settings.group.race": "On track and on stream",
  "settings.group.data": "Data and recording",
  "settings.group.system": "System",
  "settings.connection": "Connection",

  "settings.units": "Units",
  "settings.speed": "Speed",
  "settings.temperature": "Temperature",
  "settings.pressure": "Tyre pressure",

  "settings.display": "Display",
  "settings.language": "Language",
  "settings.uiScale": "UI scale",
  "settings.uiScaleTip":
    "Makes everything in the app's pages bigger or smaller (race dashboards stay as they are).",
  "settings.theme": "Theme",
  "settings.theme.dark": "Dark",
  "settings.theme.oled": "OLED black",
  "settings.theme.contrast": "High contrast",
  "settings.themeTip":
    "Dark is the default. OLED uses pure black (saves battery on OLED phones). High contrast makes text stronger.",
  "settings.antialias": "Anti-aliasing (smooth text and edges)",
  "settings.antialiasTip":
    "Smooths text and edges. Off is crisper and a little lighter on slow devices.",
  "settings.fps": "Viewer FPS target",
  "settings.fps.display": "Display rate (up to 120 FPS)",
  "settings.fpsTip":
    "How many times per second the dashboard redraws. Lower FPS = less battery and heat.",

  "settings.dashboard": "Dashboard",
  "settings.viewerFit": "Screen shape",
  "settings.viewerFit.fill": "Fill the whole screen (widgets widen, text is not stretched)",
  "settings.viewerFit.fit": "Keep the exact layout (bars at the sides)",
  "settings.viewerFitTip":
    "Fill: the dashboard covers the whole screen, boxes grow. Fit: keeps the exact shape, with bars at the edges.",
  "settings.viewerRotate": "Turning the device",
  "settings.viewerRotate.adapt": "Rearrange the widgets",
  "settings.viewerRotate.keep": "Keep the main layout",
  "settings.viewerRotateTip":
    "When you turn a phone or tablet: rearrange the widgets, or keep the original layout.",
  "settings.viewerNav": "Page icons on the dashboard",
  "settings.viewerNav.always": "Always (faint until used)",
  "settings.viewerNav.auto": "Only when moving the mouse / tapping",
  "settings.viewerNav.hidden": "Hidden",
  "settings.viewerNavTip":
    "The page icon bar above the dashboard: always shown, only when you move, or hidden.",
  "settings.defaultScreen": "Default screen",
  "settings.defaultScreenTip": "Which of the 4 dashboard screens opens first.",
  "settings.lastUsedScreen": "Last screen used",
  "alerts.mute": "Mute alerts",
  "alerts.muteTip":
    "Turns off the beep of the dashboard's warnings (fuel, tyres…). Their banners still show and the engineer still talks.",
  "settings.monitor": "Fullscreen monitor",
  "settings.monitorTip": "Which monitor the dashboard goes fullscreen on.",
  "settings.fullscreenStyle": "Fullscreen mode",
  "settings.fullscreenStyle.fullscreen": "Fullscreen",
  "settings.fullscreenStyle.borderless": "Borderless window",
  "settings.fullscreenStyleTip":
    "The system's fullscreen, or a borderless window covering the monitor (faster app switching).",
  "settings.shortcuts": "Viewer shortcuts",
  "settings.shortcut.screen": "Screen {n}",
  "settings.shortcut.next": "Next screen",
  "settings.shortcut.prev": "Previous screen",
  "settings.shortcuts.overlay": "Game overlay",
  "settings.shortcuts.overlayHint":
    "They work while the game has the focus. Use a combination with Ctrl, Alt or Shift.",
  "settings.shortcut.overlayToggle": "Show and hide the overlay",
  "settings.shortcut.overlayEdit": "Edit the overlay over the game",
  "settings.pressKey": "Press a key…",
  "settings.pressCombo": "Press the combination (Esc cancels)",

  "pitwall.title": "Pit wall (several monitors)",
  "pitwall.hint":
    "Any page can have its own window: use the window button at the top right of the page, then drag the window to another monitor. The windows show the same live data.",
  "pitwall.none": "No page detached yet.",
  "pitwall.reopen": "Reopen the windows when the app starts",
  "pitwall.open": "Open my pit wall",
  "pitwall.forget": "Forget the windows",

  "notify.title": "Notifications",
  "notify.hint":
    "Shown on the lock screen and in the notification centre while Corvane is in the background.",
  "notify.webHint": "Available in the installed app (computer and phone).",
  "notify.enabled": "Notify me while the app is in the background",
  "notify.denied": "Notifications are blocked for Corvane in the system settings.",
  "notify.engineerMessage": "Messages from the engineer",
  "notify.engineers": "An engineer joins or leaves",
  "notify.driverLink": "The link to the driver is lost",
  "notify.sessionEnded": "A session ends and its report is ready",
  "notify.bestLap": "A new best lap",
  "notify.connectionLost": "The game's telemetry is lost",

  "settings.recording": "Recording",
  "settings.autoRecord": "Start recording automatically when the car goes on track",
  "settings.autoRecordTip":
    "Records your laps on its own when the car goes on track, so you can study them later.",
  "settings.retentionDays": "Delete sessions older than (days, 0 = keep all)",
  "settings.retentionDaysTip": "Deletes old sessions to save space. 0 keeps everything.",

  "settings.derived": "Derived telemetry",
  "settings.derivedTip":
    "Fine-tuning of the numbers the app works out from the telemetry (wheelspin, lock-up, fuel use, G-force).",
  "settings.slipDeadZone": "Slip dead zone (m/s)",
  "settings.slipDeadZoneTip":
    "Below this speed difference between wheel and car, it doesn't count as slip.",
  "settings.wheelspin": "Wheelspin threshold (slip ratio)",
  "settings.wheelspinTip":
    "How much faster than the car a wheel may spin before “wheelspin” lights up.",
  "settings.lockup": "Lockup threshold (slip ratio)",
  "settings.lockupTip": "How much slower than the car a wheel may spin before “lock-up” lights up.",
  "settings.fuelWindow": "Fuel rolling average (laps)",
  "settings.fuelWindowTip":
    "How many laps go into the fuel average. More laps = a steadier number.",
  "settings.excludeInvalid": "Exclude invalid laps from averages",
  "settings.excludeInvalidTip": "Cut or penalised laps don't count in the averages.",
  "settings.gSmoothing": "G-force smoothing",
  "settings.gSmoothing.off": "off",
  "settings.gSmoothing.low": "low",
  "settings.gSmoothing.medium": "medium",
  "settings.gSmoothing.high": "high",
  "settings.gSmoothingTip": "Smooths the G-force meter, which jumps a lot over kerbs and bumps.",
  "settings.reference": "Reference lap",
  "settings.reference.best": "Session best",
  "settings.reference.previous": "Previous lap",
  "settings.reference.selected": "Selected lap",
  "settings.referenceTip":
    "The lap the delta compares to: your best, the previous one, or one you pick.",

  "settings.advanced": "Advanced",
  "settings.heartbeat": "Heartbeat interval",
  "settings.heartbeatTip":
    "How often the app tells the PlayStation it's still listening. Only change it if the telemetry drops on its own.",
  "settings.autoReconnect": "Reconnect automatically when telemetry stops",
  "settings.autoReconnectTip":
    "If the telemetry stops (e.g. back to the menu), the app reconnects on its own.",
  "settings.showSingleSource": "Show single-source channels in the library",
  "settings.showSingleSourceTip": "Also lists in the editor the data only one game sends.",
  "settings.dataDir": "Data directory",
  "settings.dataDirTip": "Where your sessions, dashboards and settings live on this device.",
  "settings.exportLog": "Export diagnostic log",
  "settings.logHint":
    "Saves a record of what happened in the app (connections and errors). It stays with you — attach it when you report a problem.",
  "settings.resetData": "Reset app data",
  "settings.resetConfirm":
    "This deletes layouts, sessions, recordings and learned tracks. Continue?",

  "settings.about": "About",
  "settings.version": "Version",
  "settings.protocol": "GT7 telemetry support",
  "settings.carDb": "Car database",
  "settings.channels": "Telemetry channels",
  "settings.privacyTitle": "Privacy and rights",
  "settings.privacy": "Offline-first, no usage tracking. Online accounts and sharing are optional.",
  "settings.rights":
    "Corvane is an independent app. The names of games and consoles belong to their owners.",
};
