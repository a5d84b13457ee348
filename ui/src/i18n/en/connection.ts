export default {
  "conn.state.DISCONNECTED": "Disconnected",
  "conn.state.CONNECTING": "Connecting",
  "conn.state.WAITING_FOR_GAME": "Waiting for {game}",
  "conn.state.CONNECTED": "Connected",
  "conn.state.PACKETS_RECEIVED": "Packets received",
  "conn.state.DECRYPTION_ERROR": "Decryption error",
  "conn.state.UDP_PORT_BUSY": "UDP port busy",
  "conn.state.CONNECTION_LOST": "Connection lost",

  "conn.msg.idle": "Not connected. Enter your PlayStation IP and press Connect.",
  "conn.msg.idleWithIp": "Not connected. Press Connect to receive the PlayStation's telemetry.",
  "conn.msg.idleGame": "Not connected. Press Connect to start receiving the game.",
  "conn.msg.ipRequired": "Enter the PlayStation IP (or use Find PlayStation).",
  "conn.msg.connecting": "Heartbeat sent to the PlayStation…",
  "conn.msg.packetsReceived": "First GT7 packets received — establishing the stream…",
  "conn.msg.connected": "Receiving GT7 telemetry.",
  "conn.msg.waiting":
    "No telemetry yet. Make sure Gran Turismo 7 is running and you are in a menu or on track.",
  "conn.msg.decrypt":
    "Packets arrive but cannot be decrypted. Another game or an unsupported GT7 version may be sending them.",
  "conn.msg.portBusy":
    "UDP port 33740 is already in use. Another GT7 telemetry application may already be running — close it and the app will retry automatically.",
  "conn.msg.portBusyGame":
    "UDP port {port} is already in use. Close the program that is using it, then connect again.",
  "conn.msg.portsBusy":
    "UDP ports {ports} are already in use. Close the program that is using them, then detect the game again.",
  "conn.msg.socketError": "The network socket could not be opened. Check your firewall settings.",
  "conn.msg.sendBlocked":
    "This device is not allowed to send on the local network. Allow “Local Network” access for Corvane (iPhone/iPad: Settings → Privacy & Security → Local Network; Android: app permissions → Nearby devices / Local network), make sure Wi-Fi is on, and turn off any VPN.",
  "conn.msg.lost": "Telemetry stopped. Reconnecting automatically…",
  "conn.msg.lostClosed":
    "Telemetry stopped. Automatic reconnection is off — press Connect to resume.",
  "conn.msg.searching": "Searching the local network for a PlayStation running GT7…",
  "conn.msg.notFound":
    "No PlayStation running GT7 answered on this network. Check that GT7 is open and both devices are on the same network, or type the IP.",
  "conn.msg.demo": "Showing DEMO data. These values are not from Gran Turismo 7.",
  "conn.msg.replay": "Replaying a recorded session.",
  "conn.msg.detecting": "Waiting for the first telemetry of a supported game…",
  "conn.msg.waitingGame":
    "Waiting for the game's telemetry. Switch it on in the game (see above) and start driving.",
  "conn.msg.receivingGame": "Receiving the game's telemetry.",
  "conn.msg.lostGame": "The game stopped sending telemetry (menu, pause or game closed).",
  "conn.msg.pcIpRequired": "Enter the IP address of the PC running Assetto Corsa.",
  "conn.msg.windowsOnly": "This game can only be read on the Windows PC where it runs.",
  "conn.msg.unreadFormat":
    "Datagrams are arriving, but in a format Corvane does not read. Check the game's telemetry settings (see above).",
  "conn.msg.unreadFormat.f1":
    "Datagrams are arriving, but in a format Corvane does not read. In F1 25, set Telemetry Settings → UDP Format to 2025.",
  "conn.msg.unreadFormat.forza":
    "Datagrams are arriving, but in a format Corvane does not read. In Forza, set the Data Out packet format to “Car Dash”.",
  "conn.msg.unreadFormat.ams2":
    "Datagrams are arriving, but in a format Corvane does not read. In Automobilista 2, set Options → System → UDP Protocol Version to Project CARS 2.",
  "conn.msg.unreadFormat.detecting":
    "Datagrams are arriving, but in a format Corvane does not read. In F1 25, set the UDP Format to 2025; in Forza, the Data Out packet format to “Car Dash”; in Automobilista 2, the UDP Protocol Version to Project CARS 2.",

  "conn.ip": "PlayStation IP",
  "conn.ipPlaceholder": "192.168.x.x",
  "conn.ipTip":
    "Your PS5/PS4's address on your network. Don't know it? Use “Find PlayStation” or check on the console in Settings › Network › Connection status.",
  "conn.mode": "Packet mode",
  "conn.mode.AUTO": "Auto (richest available)",
  "conn.modeTip":
    "Which data packet to ask GT7 for. Automatic picks the most complete one the game accepts.",
  "conn.connect": "Connect",
  "conn.connectTip": "Starts receiving the game's telemetry.",
  "conn.disconnect": "Disconnect",
  "conn.find": "Find PlayStation",
  "conn.find.help":
    "Sends the GT7 heartbeat once to your local network (broadcast and the addresses of your Wi-Fi/Ethernet subnet) and stops at the first GT7 packet. Nothing else is scanned.",
  "conn.test": "Test connection",
  "conn.testTip": "Connects for a few seconds and tells you whether telemetry arrives.",
  "conn.test.running": "Testing…",
  "conn.test.ok": "PlayStation found · receiving GT7 telemetry · {rate} packets/s · Packet {p}",
  "conn.test.fail": "No GT7 telemetry yet. {reason}",
  "conn.demo": "Start demo",
  "conn.demoStop": "Stop demo",
  "conn.replayStop": "Stop replay",
  "conn.demoTip": "Plays made-up data so you can see the dashboards without the game.",
  "conn.autoConnect": "Connect automatically on start",
  "conn.autoConnectTip": "When Corvane opens, it connects to the last game and IP right away.",
  "conn.details": "Technical details and help",
  "conn.permissionDenied":
    "Local network access was denied. Allow “Nearby devices / Local network” for Corvane in Android Settings → Apps to receive telemetry.",
  "conn.firewall.win":
    "Windows: allow the app on private networks when Windows Defender Firewall asks, or add an inbound rule for UDP 33740.",
  "conn.firewall.linux":
    "Linux: if a firewall is on (ufw or firewalld), allow incoming UDP on port 33740 from your local network.",
  "conn.firewall.mac":
    "macOS: allow “Local Network” access for the app in System Settings → Privacy & Security → Local Network.",
  "conn.firewall.ios":
    "iPhone/iPad: allow “Local Network” when asked, or later in Settings → Privacy & Security → Local Network → Corvane. Keep the app open on screen while driving.",
  "conn.firewall.android":
    "Android: the phone must be on the same Wi-Fi as the PlayStation (not mobile data). Keep the app open on screen while driving.",

  "game.label": "Game",
  "game.setup": "In the game:",
  "game.auto": "Detect the game automatically and switch to its dashboards",
  "game.autoTip":
    "When data from another game arrives, the app switches to that game's dashboards on its own.",
  "game.detect": "Detect game",
  "game.detect.help":
    "Detect game listens for F1 25, Forza and Automobilista 2 on this network and, on a Windows PC, looks for Assetto Corsa, ACC, Assetto Corsa EVO, iRacing and Le Mans Ultimate. Gran Turismo 7 needs the PlayStation's IP: choose it in the list.",
  "game.detecting": "Detecting game…",
  "game.port": "UDP port",
  "game.pcIp": "PC IP address",
  "game.thisDevice": "Send the telemetry to this device: {ips} (port {port}).",
  "game.linuxRecordedOnly":
    "{game} shares its telemetry only through memory on a Windows PC: on Linux, its telemetry comes from the demo and from recordings only.",
  "game.privacy":
    "Telemetry is read only from this local network (or this computer) and never leaves the device.",

  "bench.title": "Portable analysis bench",
  "bench.pcOnly":
    "{game} only runs on a computer. On this phone, use Corvane as an analysis bench: connect to Corvane on your PC and download your sessions to study anywhere.",
  "bench.pcOnlyDesktop":
    "{game} is read only on the Windows PC where it runs. On this computer, use Corvane as an analysis bench: connect to Corvane on that PC and download your sessions to study them here.",
  "bench.how":
    "On the PC: Engineer → I'm the driver → Share my session. Here: Engineer → I'm the engineer, paste the code and connect. Then tap Download in Sessions.",
  "bench.go": "Connect to my PC",

  "remote.title": "Remote engineer",
  "remote.driver": "the driver",
  "remote.connNote":
    "You are following {name}: the connection with the game belongs to the driver's app.",

  "diag.psip": "PlayStation IP",
  "diag.port": "Local receive port",
  "diag.requested": "Requested packet",
  "diag.type": "Packet type",
  "diag.packets": "Packets received",
  "diag.rate": "Packet rate",
  "diag.age": "Last packet age",
  "diag.id": "Packet ID",
  "diag.dropped": "Dropped (estimate)",
  "diag.loss": "Packet loss (estimate)",
  "diag.heartbeat": "Heartbeat",
  "diag.heartbeatSent": "{n} sent, last {age}",
  "diag.decryptErrors": "Decryption errors",
  "diag.ignored": "Ignored (other devices)",
  "diag.unread": "Unread (other format)",
  "diag.lastError": "Last network error",
};
