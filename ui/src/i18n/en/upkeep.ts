export default {
  "maintenance.title": "Updating local data",
  "maintenance.hint":
    "Wait for the operation to finish. Your windows will reload if data is restored.",

  "bugReport.label": "Report a problem",
  "bugReport.error": "Report this error",
  "bugReport.hint": "Open the website form to review and send a report",
  "bugReport.opening": "Opening form…",
  "bugReport.failed": "Could not open the browser. Try again.",
  "bugReport.unavailable": "This build has no website to send reports to.",
  "bugReport.id": "Error ID: {id}",

  "support.label": "Support",
  "support.hint": "Opens the support and community group",
  "support.soon": "The support group is coming soon.",
  "support.failed": "Could not open the support group.",

  "terms.open": "Terms of use",
  "terms.accepted": "You have already accepted these terms.",
  "terms.meta": "Version {version} — {date}",
};
