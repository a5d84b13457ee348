import type { EngineStatus } from "../records";

/** The status of an idle engine, but for `changes`. */
export function engineStatus(changes: Partial<EngineStatus> = {}): EngineStatus {
  return {
    source: "none",
    state: "DISCONNECTED",
    psIp: null,
    localPort: 0,
    mode: "AUTO",
    requested: null,
    packetType: null,
    packetId: null,
    packetsReceived: 0,
    packetRate: 0,
    lastPacketAgeMs: null,
    droppedEstimate: 0,
    packetLossPct: 0,
    heartbeatsSent: 0,
    heartbeatAgeMs: null,
    decryptErrors: 0,
    unknownSizes: 0,
    ignoredPackets: 0,
    discovering: false,
    messageKey: null,
    lastError: null,
    recording: false,
    replay: null,
    game: "gt7",
    ...changes,
  };
}
