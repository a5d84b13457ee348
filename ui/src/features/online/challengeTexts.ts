import { fixedIn } from "@/telemetry/decimalMark";
/** The challenges panel's own texts: English when the language is "en", Portuguese otherwise. */
const TEXTS = {
  title: ["Challenges and rankings", "Desafios e ranking"],
  select: ["Challenge", "Desafio"],
  choose: ["Choose a challenge", "Escolha um desafio"],
  refresh: ["Refresh challenges", "Atualizar desafios"],
  previous: ["Previous", "Anterior"],
  next: ["Next", "Próxima"],
  global: ["Global public", "Global público"],
  team: ["Private team", "Equipe privada"],
  bestLap: ["Best lap", "Melhor volta"],
  consistency: ["Consistency", "Consistência"],
  rules: ["Rules", "Regras"],
  period: ["Period", "Período"],
  timezone: ["Your time zone", "Seu fuso horário"],
  rank: ["Rank", "Posição"],
  driver: ["Driver", "Piloto"],
  score: ["Result", "Resultado"],
  mean: ["Mean", "Média"],
  laps: ["Laps", "Voltas"],
  submit: ["Submit my session", "Submeter minha sessão"],
  source: ["Your shared session", "Sua sessão compartilhada"],
  withdraw: ["Withdraw my result", "Retirar meu resultado"],
  remove: ["Delete challenge", "Excluir desafio"],
  create: ["Create challenge", "Criar desafio"],
  name: ["Challenge name", "Nome do desafio"],
  scope: ["Visibility", "Visibilidade"],
  metric: ["Scoring", "Critério"],
  start: ["Start", "Início"],
  end: ["End", "Fim"],
  context: ["Selected session context", "Contexto da sessão selecionada"],
  notice: [
    "Community rankings use driver-submitted telemetry without anti-cheat verification. Private team files are not published.",
    "Ranking comunitário com telemetria enviada pelos pilotos, sem verificação antitrapaça. Os arquivos privados da equipe não são publicados.",
  ],
  empty: ["No challenges on this page.", "Nenhum desafio nesta página."],
  ruleText: [
    "Same game, car and track, with the whole session inside the period. Official, valid, complete laps; no estimates, off-track events, rewinds or drift. Best lap requires 1 lap; consistency requires 3 and uses coefficient of variation (standard deviation ÷ mean × 100). Lower wins; ties use mean, best lap and earliest submission.",
    "Mesmo jogo, carro e traçado, com a sessão inteira dentro do período. Voltas oficiais válidas e completas; sem estimativas, saídas de pista, rewind ou drift. Melhor volta exige 1; consistência exige 3 voltas e usa o coeficiente de variação (desvio padrão ÷ média × 100). Menor valor vence; desempate por média, melhor volta e primeira submissão.",
  ],
  noResults: ["No eligible results yet.", "Ainda não há resultados elegíveis."],
  noSource: [
    "Share a completed own session from the app to create or enter a challenge. Unknown contexts are ineligible.",
    "Compartilhe uma sessão própria pelo app para criar um desafio ou participar. Contextos desconhecidos não são elegíveis.",
  ],
  consent: [
    "I confirm publishing my name, username, times and context in the global ranking. My telemetry file stays private.",
    "Confirmo publicar meu nome, usuário, tempos e contexto no ranking global. O arquivo de telemetria permanece privado.",
  ],
  createConsent: [
    "I confirm publishing this challenge's title, context and period for everyone.",
    "Confirmo publicar o título, contexto e período deste desafio para todos.",
  ],
  withdrawConfirm: [
    "Withdraw your result from this ranking?",
    "Retirar seu resultado deste ranking?",
  ],
  removeConfirm: [
    "Delete this challenge and every result?",
    "Excluir este desafio e todos os resultados?",
  ],
  limits: [
    "Up to 10 challenges per creator and 1,000 participants per challenge. Periods up to 90 days; submissions only during the period. The server keeps your best result, which disappears when its source session is deleted.",
    "Até 10 desafios por criador e 1.000 participantes por desafio. Período de até 90 dias; submissões apenas durante o período. O servidor mantém somente seu melhor resultado, que desaparece se a sessão de origem for excluída.",
  ],
  improved: [
    "Result recorded. Your best performance appears in the ranking.",
    "Resultado registrado. Seu melhor desempenho aparece no ranking.",
  ],
  unchanged: [
    "Your previous result is equal or better and was kept.",
    "Seu resultado anterior é melhor ou igual e foi mantido.",
  ],
  working: ["Loading…", "Carregando…"],
  error: [
    "Could not complete this action. Try refreshing the data.",
    "Não foi possível concluir. Tente atualizar os dados.",
  ],
  ineligibleSession: [
    "This session does not match the context/period or lacks enough eligible laps.",
    "A sessão não corresponde ao contexto/período ou não tem voltas elegíveis suficientes.",
  ],
  challengeClosed: [
    "This challenge has not started or has ended.",
    "Este desafio ainda não começou ou já terminou.",
  ],
  invalidPeriod: [
    "Use up to 90 days, ending in the future and starting at most 30 days ago.",
    "Use um período de até 90 dias, com término no futuro e início há no máximo 30 dias.",
  ],
  publicConsentRequired: [
    "Confirm publication to continue.",
    "Confirme a publicação para continuar.",
  ],
  unknownContext: [
    "Set the session's game, car and track before sharing.",
    "Defina jogo, carro e traçado da sessão antes de compartilhar.",
  ],
  quota: [
    "The challenge or participant limit was reached.",
    "O limite de desafios ou participantes foi atingido.",
  ],
} as const satisfies Record<string, readonly [string, string]>;

export type ChallengeTextKey = keyof typeof TEXTS;

const ERROR_CODES: readonly string[] = [
  "ineligibleSession",
  "challengeClosed",
  "invalidPeriod",
  "publicConsentRequired",
  "unknownContext",
  "quota",
];

export function challengeText(language: string, key: ChallengeTextKey): string {
  return TEXTS[key][language === "en" ? 0 : 1];
}

export function challengeErrorKey(code: string): ChallengeTextKey {
  return ERROR_CODES.includes(code) ? (code as ChallengeTextKey) : "error";
}

/** 65,123 ms reads 1:05.123. */
export function lapTimeText(ms: number): string {
  const rounded = Math.round(ms);
  const minutes = Math.floor(rounded / 60_000);
  const seconds = ((rounded % 60_000) / 1000).toFixed(3).padStart(6, "0");
  return `${minutes}:${seconds}`;
}

/** A coefficient of variation of 1.5 reads 1.500%, or 1,500% in Portuguese. */
export const consistencyText = (score: number, language: string) =>
  `${fixedIn(language, score, 3)}%`;

/** Unix milliseconds or ISO text; null for anything else. */
export function timeOf(value: unknown): number | null {
  if (typeof value === "number" && Number.isFinite(value)) {
    return value;
  }
  if (typeof value === "string" && value.trim() !== "") {
    const ms = Date.parse(value);
    return Number.isNaN(ms) ? null : ms;
  }
  return null;
}
