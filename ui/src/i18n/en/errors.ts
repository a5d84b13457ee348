export default {
  "error.generic": "Something went wrong: {detail}",
  "error.page": "Something went wrong on this screen.",
  "error.pageHint": "The rest of the app keeps working. Try again, or go back to the dashboard.",
  "error.retry": "Try again",
  "error.home": "Back to the dashboard",
  "error.loadSettings":
    "Your settings could not be read. Corvane is using the defaults, and will not save changes to them.",
  "error.loadDocument": "Could not load the dashboards. Your current document has been kept.",

  "error.fileWrite": "The file could not be written ({detail}).",
  "error.gameOpen": "The game's connection could not be opened ({detail}).",
  "error.ipRequired": "Enter the PlayStation IP address, or use Find PlayStation.",
  "error.pcIpRequired": "Enter the IP address of the PC running the game.",
  "error.recordLiveOnly": "Only a live session can be recorded. Connect to the game first.",
  "error.replayDamaged": "The recording is damaged: only the part before the damage plays.",
  "error.replayOpen": "The recording could not be opened ({detail}).",
  "error.saveBeforeClose":
    "Corvane stayed open because not everything could be saved. Try closing it again.",
  "error.trackImport": "The track could not be imported ({detail}).",
  "error.tooManySectors":
    "The sectors were not changed: a lap has at most 32 boundaries. Remove one to place another.",

  "error.native.sessionNotFound": "That session is no longer in your history.",
  "error.native.noLapData": "This lap has no detailed data.",
  "error.native.notTrackFile": "This is not a readable track file.",
  "error.native.trackNewer": "This track file is from a newer version of the app.",
  "error.native.trackTooShort": "The track is too short to keep.",
  "error.native.trackDamaged": "The track file is damaged.",
  "error.native.trackTooLarge": "The track file is too large.",

  "reference.incompatibleContext": "The reference lap must be from the same game, car and track.",
  "reference.invalid": "That lap cannot be used as a reference.",
  "reference.needTrack": "Drive a lap first, so that the app knows the track.",
  "reference.noSamples": "That lap has no detailed data to compare with.",
  "reference.otherTrack": "That lap was driven on another track.",

  "history.saveFailed": "Session could not be saved",
  "history.keptOnDiskHint":
    "What is not saved yet waits on disk, and Corvane saves it by itself as soon as it can.",
  "history.heldInMemoryHint":
    "What is not saved yet is held in memory only and would be lost if Corvane closed now.",
  "history.journalSetAside":
    "The file of laps waiting to be saved was damaged and could not be read. It was kept as {detail}, and new laps are saved as usual.",
  "history.readOnly":
    "The data folder cannot be written: {detail}. Your history is shown, but nothing new can be saved there: laps driven now are lost when the app closes.",
  "history.diskFull":
    "The disk of the data folder is full. {detail} {detail:lap is|laps are} held in memory only and would be lost if Corvane closed now; Corvane saves {detail:it|them} by itself as soon as there is room.",
  "history.journalFailed":
    "The laps waiting to be saved could not be written to disk. {detail} {detail:lap is|laps are} held in memory only and would be lost if Corvane closed now; Corvane keeps trying.",
  "history.damaged":
    "The history file is damaged: some sessions or laps cannot be read. Restore a backup in Settings → Backup and restore.",
  "history.damageNotFound":
    "The history file could not be read as it should, but a check of the whole file found no damage. If sessions or laps still fail to open, restore a backup in Settings → Backup and restore.",
  "history.heldLapsSaved":
    "{detail} {detail:lap|laps} held in memory only {detail:is|are} now saved on disk.",
};
