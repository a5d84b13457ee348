/** Fixed when the program is built. An empty address means this build has no such service. */
export interface BuildSettings {
  version: string;
  onlineService: string;
  webSite: string;
  updateServer: string;
  /** "host:port" of the relay that carries an engineer link when no direct path is found. */
  relay: string;
  gt7TracksUrl: string;
  worldTracksUrl: string;
  /** The invitation to the support group. */
  supportLink: string;
}

declare const __BUILD_SETTINGS__: BuildSettings;

export const buildSettings: BuildSettings = __BUILD_SETTINGS__;
