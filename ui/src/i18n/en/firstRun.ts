export default {
  "splash.slogan": "Every lap has something to tell you.",

  "welcome.title": "Welcome to the grid!",
  "welcome.lead": "The crew is ready. Build your dashboard, connect your game and let's race.",
  "welcome.connect": "Connect game",
  "welcome.engineer": "Join as engineer",

  "wizard.title": "Connect your game",
  "wizard.p1.body":
    "The app reads the telemetry of Gran Turismo 7, F1 25, Forza Motorsport, Forza Horizon 4/5/6, Assetto Corsa, Assetto Corsa Competizione, Assetto Corsa EVO, Automobilista 2, Le Mans Ultimate and iRacing. Each game has its own dashboards.",
  "wizard.p1.b1":
    "Consoles and other PCs must be on the same network as this device. PC sims read through shared memory (ACC, iRacing, Le Mans Ultimate) need this app on the same Windows PC.",
  "wizard.p1.b1.linux":
    "Consoles and other PCs must be on the same network as this device. PC sims read through shared memory (ACC, Assetto Corsa EVO, iRacing, Le Mans Ultimate) work only on Windows: on Linux, their telemetry comes from the demo and from recordings only.",
  "wizard.p1.b2":
    "The game must be running with its telemetry output switched on — the next step shows where.",
  "wizard.p1.b3":
    "Gran Turismo 7: find the PlayStation IP in Settings → Network → Connection Status → View Connection Status → IPv4 address.",
  "wizard.p2.title": "Game and connection",
  "wizard.p3.title": "Status",
  "wizard.found": "Game found",
  "wizard.receiving": "Receiving telemetry",
  "wizard.pps": "{n} packets/sec",
  "wizard.packet": "Packet {p}",
  "wizard.failed": "No telemetry received yet",
  "wizard.demoRunning":
    "The demo is running: the dashboards show made-up data, not the game's. Connect the game when you want its telemetry.",
  "wizard.replayRunning":
    "A recording is playing: the dashboards show the recorded session, not the game. Stop it and connect the game when you want its telemetry.",
  "wizard.tips":
    "Check that the game is running with its telemetry switched on, both devices are on the same network, the address/port are correct and your firewall allows the app.",
  "wizard.skip": "Skip for now",

  "tour.start": "Start",
  "tour.next": "Next",
  "tour.back": "Back",
  "tour.done": "Finish",
  "tour.skip": "Skip guide",
  "tour.close": "Close",
  "tour.progress": "Step {n} of {total}",
  "tour.replayButton": "Replay guide",
  "tour.replayTip": "Shows again the guide that introduces each part of the app.",

  "tour.intro.title": "Welcome to Corvane!",
  "tour.intro.body":
    "Take a quick lap around the app? It takes a minute. You can skip now and replay it anytime from Settings.",
  "tour.dashboard.title": "Dashboard",
  "tour.dashboard.body":
    "Your live gauges, full screen. Move the mouse (or tap the screen) to show the buttons that lead to the rest of the app.",
  "tour.editor.title": "Editor",
  "tour.editor.body":
    "Build your dashboards your way: drag widgets, change colours and sizes. Screens 5 and 6 are the game overlay and the stream (OBS) overlay.",
  "tour.sessions.title": "Sessions",
  "tour.sessions.body":
    "Every lap you drive is kept here, with car, track and times. Search, filter and import sessions.",
  "tour.analysis.title": "Analysis",
  "tour.analysis.body":
    "Study your laps: one lap in detail, two laps compared on the racing line, and your progress over time. The tabs at the top split each kind of analysis.",
  "tour.tools.title": "Tools (Box)",
  "tour.tools.body": "Fuel calculator, setup suggestions and your setup library.",
  "tour.tracks.title": "Tracks",
  "tour.tracks.body":
    "Maps of the tracks the app knows. You can also mark braking boards for the community.",
  "tour.engineer.title": "Remote engineer",
  "tour.engineer.body":
    "A friend follows your race live from their app and sends you messages. Just share the code.",
  "tour.online.title": "Online",
  "tour.online.body": "Your account, your team, challenges and rankings with other drivers.",
  "tour.connection.title": "Connect the game",
  "tour.connection.body":
    "It all starts here: pick the game and connect. No game running? Use the demo to see the app working.",
  "tour.status.title": "Connection status",
  "tour.status.body":
    "This badge shows, on every page, whether the game is connected and sending data.",
  "tour.replay.title": "All set!",
  "tour.replay.body":
    "Click here whenever you want to see this guide again. And resting the pointer on almost anything (or holding a finger on phones) shows a tip.",
};
