import { useState } from "react";
import {
  Badge,
  Banner,
  Button,
  Card,
  ConfirmDialog,
  DisclosureButton,
  Field,
  Heading,
  Hint,
  Input,
  Page,
  Select,
} from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import {
  clearError,
  createTeam,
  hasOnlineService,
  joinTeam,
  refreshTeams,
  selectTeam,
  setRankingConsent,
  signIn,
  signOut,
  useAccount,
  type Account,
  type Team,
} from "./account";
import { ChallengesPanel } from "./ChallengesPanel";
import { openPortal, portalAddress } from "./portal";
import { TeamLibrary } from "./TeamLibrary";
import { accountErrorKey, initialsOf } from "./texts";
import "./OnlinePage.css";

const MAX_USERNAME = 32;
const MAX_PASSWORD = 128;
const MAX_TEAM_NAME = 80;
export const INVITE_LENGTH = 64;

function PortalButton() {
  const t = useT();
  const url = portalAddress(useLanguage());
  if (!url) {
    return null;
  }
  const open = () => openPortal(url).catch(() => useAccount.setState({ error: "unavailable" }));
  return (
    <Button icon="ExternalLink" onClick={() => void open()}>
      {t("online.portal")}
    </Button>
  );
}

function SignInCard({ available }: { available: boolean }) {
  const t = useT();
  const busy = useAccount((state) => state.busy);
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  const submit = async () => {
    await signIn(username.trim(), password);
    if (useAccount.getState().account) {
      setPassword("");
    }
  };
  const disabled = !available || busy;
  return (
    <Card className="online-sign-in">
      <Heading>{t("online.signIn")}</Heading>
      <Hint>{t("online.intro")}</Hint>
      {!available && <Banner tone="info">{t("online.noService")}</Banner>}
      <form
        className="online-form"
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <Field label={t("online.username")}>
          <Input
            value={username}
            onChange={setUsername}
            maxLength={MAX_USERNAME}
            disabled={disabled}
            autoComplete="username"
          />
        </Field>
        <Field label={t("online.password")}>
          <Input
            type="password"
            value={password}
            onChange={setPassword}
            maxLength={MAX_PASSWORD}
            disabled={disabled}
            autoComplete="current-password"
          />
        </Field>
        <Button
          type="submit"
          variant="primary"
          disabled={disabled || !username.trim() || !password}
          tip={t("online.session")}
        >
          {busy ? t("online.working") : t("online.signIn")}
        </Button>
      </form>
      {available && (
        <>
          <Hint>{t("online.portalHelp")}</Hint>
          <div className="row">
            <PortalButton />
          </div>
        </>
      )}
    </Card>
  );
}

function roleLabel(t: ReturnType<typeof useT>, team: Team) {
  return t(`online.role.${team.role}`);
}

function ProfileCard({ account, team }: { account: Account; team: Team | undefined }) {
  const t = useT();
  const busy = useAccount((state) => state.busy);
  return (
    <Card className="online-profile">
      <div className="row">
        <span className="online-avatar" aria-hidden>
          {initialsOf(account.name, account.username)}
        </span>
        <div>
          <strong>{`${account.name} · @${account.username}`}</strong>
          {team && <Hint>{`${team.name} · ${roleLabel(t, team)}`}</Hint>}
        </div>
      </div>
      <div className="row">
        <PortalButton />
        <Button disabled={busy} onClick={() => void signOut()}>
          {t("online.signOut")}
        </Button>
      </div>
    </Card>
  );
}

function RankingCard({ account }: { account: Account }) {
  const t = useT();
  const busy = useAccount((state) => state.busy);
  const [asking, setAsking] = useState(false);
  const on = account.lapRankingEnabled && !account.rankingRevocationPending;
  let status = t("online.ranking.inactive");
  if (account.rankingRevocationPending) {
    status = t("online.ranking.pending");
  } else if (on) {
    status = t("online.ranking.active");
  }
  return (
    <Card className="online-ranking">
      <div className="row">
        <Heading>{t("online.ranking.title")}</Heading>
        <Badge tone={on ? "ok" : "neutral"}>
          {on ? t("online.ranking.on") : t("online.ranking.off")}
        </Badge>
      </div>
      <Hint>{t("online.ranking.explain")}</Hint>
      <p role="status">{status}</p>
      {!account.rankingRevocationPending &&
        (on ? (
          <Button variant="danger" disabled={busy} onClick={() => setAsking(true)}>
            {t("online.ranking.revoke")}
          </Button>
        ) : (
          <Button variant="primary" disabled={busy} onClick={() => void setRankingConsent(true)}>
            {t("online.ranking.optIn")}
          </Button>
        ))}
      {asking && (
        <ConfirmDialog
          question={t("online.ranking.revokeConfirm")}
          confirm={t("online.ranking.revoke")}
          onCancel={() => setAsking(false)}
          onConfirm={() => {
            setAsking(false);
            void setRankingConsent(false);
          }}
        />
      )}
    </Card>
  );
}

function TeamForms() {
  const t = useT();
  const busy = useAccount((state) => state.busy);
  const [name, setName] = useState("");
  const [code, setCode] = useState("");
  const after = (action: Promise<void>, clear: () => void) =>
    void action.then(() => !useAccount.getState().error && clear());
  return (
    <div className="online-choice">
      <div className="online-team-forms">
        <form
          onSubmit={(event) => {
            event.preventDefault();
            after(createTeam(name.trim()), () => setName(""));
          }}
        >
          <Field label={t("online.teams.name")}>
            <Input value={name} onChange={setName} maxLength={MAX_TEAM_NAME} required />
          </Field>
          <Button type="submit" disabled={busy || !name.trim()}>
            {t("online.teams.create")}
          </Button>
        </form>
        <span className="online-or">{t("online.teams.or")}</span>
        <form
          onSubmit={(event) => {
            event.preventDefault();
            if (code.trim().length === INVITE_LENGTH) {
              after(joinTeam(code), () => setCode(""));
            }
          }}
        >
          <Field label={t("online.teams.code")}>
            <Input
              value={code}
              onChange={setCode}
              minLength={INVITE_LENGTH}
              maxLength={INVITE_LENGTH}
              required
              autoComplete="off"
            />
          </Field>
          <Button type="submit" disabled={busy || code.trim().length !== INVITE_LENGTH}>
            {t("online.teams.join")}
          </Button>
        </form>
      </div>
    </div>
  );
}

function TeamsCard() {
  const t = useT();
  const { teams, selectedTeamId, busy } = useAccount();
  const [open, setOpen] = useState(false);
  const options = teams.map((team) => ({
    value: team.id,
    label: `${team.name} · ${roleLabel(t, team)}`,
  }));
  return (
    <Card className="online-teams">
      <div className="row">
        <Heading>{t("online.teams")}</Heading>
        <Button icon="RefreshCw" disabled={busy} onClick={() => void refreshTeams()}>
          {t("online.teams.refresh")}
        </Button>
      </div>
      {teams.length > 0 ? (
        <>
          <Field label={t("online.teams.team")}>
            <Select
              value={selectedTeamId ?? teams[0]?.id ?? 0}
              options={options}
              onChange={selectTeam}
            />
          </Field>
          <DisclosureButton
            label={t("online.teams.more")}
            open={open}
            onToggle={() => setOpen(!open)}
          />
          {open && <TeamForms />}
        </>
      ) : (
        <>
          <Hint>{t("online.teams.none")}</Hint>
          <TeamForms />
        </>
      )}
    </Card>
  );
}

export function OnlinePage() {
  const t = useT();
  const { account, teams, selectedTeamId, busy, error } = useAccount();
  const available = hasOnlineService();
  const following = useFollowing((state) => state.following);
  const team = teams.find((entry) => entry.id === selectedTeamId);
  return (
    <Page title={t("online.title")} className="online-page">
      {error && (
        <Banner
          tone="err"
          action={
            <Button variant="ghost" onClick={clearError}>
              {t("online.close")}
            </Button>
          }
        >
          {t(accountErrorKey(error))}
        </Banner>
      )}
      {busy && <Hint role="status">{t("online.working")}</Hint>}
      {!available || !account ? (
        <SignInCard available={available} />
      ) : (
        <>
          <div className="online-columns">
            <ProfileCard account={account} team={team} />
            <RankingCard account={account} />
            <TeamsCard />
          </div>
          {team && (
            <TeamLibrary
              key={`library:${account.id}:${team.id}:${following}`}
              account={account}
              team={team}
              following={following}
            />
          )}
          <ChallengesPanel
            key={`challenges:${account.id}:${team?.id ?? "none"}`}
            account={account}
            team={team}
          />
        </>
      )}
    </Page>
  );
}
