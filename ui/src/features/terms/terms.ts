import type { IconName } from "@/controls";
import type { TextPair } from "@/i18n";

/** Raising it asks every user to accept the terms again. */
export const TERMS_VERSION = 2;
export const TERMS_DATE = "2026-10-17";

/** The short form, shown before the first use. */
interface TermsCard {
  title: string;
  lead: string;
  points: { icon: IconName; title: string; text: string }[];
  agree: string;
  accept: string;
  full: string;
  hideFull: string;
}

interface Terms {
  card: TermsCard;
  title: string;
  introduction: string;
  sections: { title: string; paragraphs: string[] }[];
}

const ENGLISH: Terms = {
  card: {
    title: "Welcome to the grid!",
    lead: "Before you floor it, a quick deal between drivers:",
    points: [
      {
        icon: "Gauge",
        title: "Track's open",
        text: "Build your dashboards, study your laps, show your friends, stream it, post screenshots. That's what it's for!",
      },
      {
        icon: "Wrench",
        title: "Still in the garage",
        text: "It's a beta: expect the odd surprise pit stop. Found a bug? Hit Support and the crew will fix it.",
      },
      {
        icon: "ShieldCheck",
        title: "You choose what to share",
        text: "The app works offline without a required account or usage tracking. Online accounts and teams are optional.",
      },
    ],
    agree: "Deal! I've read and accept the terms of use",
    accept: "Let's go",
    full: "See the full terms",
    hideFull: "Hide the full terms",
  },
  title: "Terms of use — test (beta) version",
  introduction:
    "Thanks for testing Corvane! Here's the full deal, in plain words: what you may and may not do with this test version.",
  sections: [
    {
      title: "What you may do",
      paragraphs: [
        "You may use the app free of charge, build your own dashboards, and show the app in pictures, videos and streams.",
        "You are welcome to recommend the test programme to other drivers.",
      ],
    },
    {
      title: "Test version",
      paragraphs: [
        "This version is still in development. It may change or stop working.",
        "It is provided as it is, without warranties. Do not rely on it for any decision that affects safety.",
      ],
    },
    {
      title: "Feedback",
      paragraphs: ["The suggestions and reports you send may be used freely."],
    },
    {
      title: "Privacy",
      paragraphs: [
        "The app works offline first. It requires no account, shows no ads and does not track how you use it. Your data is kept on your device.",
        "If you choose to use the online platform, it stores your user name, display name, protected credentials, sign-in sessions and team memberships. Recovery keys are shown once and kept only as hashes.",
        "What you share with a team is visible to its members. When you enter a challenge, your name and result are visible to those who can see that challenge.",
        "The best-lap ranking has a consent of its own, which is off by default. It covers only new, valid, live laps driven while you are signed in, and is paused when you sign out or restart the app.",
        "With that consent your display name, lap time, game, car and track become public. You can revoke it at any time: nothing more is sent, and your laps leave the ranking once the service has received the revocation. The ranking has no anti-cheat checks.",
        "Track map downloads, session sharing, the end-to-end encrypted engineer link and exports use the internet only when you ask for them. The only automatic upload is the summary of each new lap, after you have given the ranking consent.",
        "The details you gave when signing up are used only for the test programme, and are deleted on request.",
      ],
    },
    {
      title: "Trademarks",
      paragraphs: [
        "Gran Turismo is a trademark of Sony Interactive Entertainment Inc. Other game names belong to their owners. Corvane is an independent app.",
      ],
    },
    {
      title: "End of access and changes",
      paragraphs: [
        "You may stop using the app at any time. Your licence ends if you breach these terms.",
        "When the terms are updated, you will be asked to accept them again.",
        "These terms are governed by Brazilian law.",
      ],
    },
  ],
};

const PORTUGUESE: Terms = {
  card: {
    title: "Bem-vindo ao grid!",
    lead: "Antes de acelerar, um combinado rápido entre pilotos:",
    points: [
      {
        icon: "Gauge",
        title: "Pista livre",
        text: "Monta seus painéis, analisa suas voltas, mostra pros amigos, faz live, posta print. O app é pra isso!",
      },
      {
        icon: "Wrench",
        title: "Ainda tá no box",
        text: "É versão beta: pode rolar um pit stop inesperado. Achou bug? Chama no Suporte que a equipe resolve.",
      },
      {
        icon: "ShieldCheck",
        title: "Você escolhe o que compartilhar",
        text: "O app funciona offline, sem conta obrigatória nem rastreamento. Conta e equipes online são opcionais.",
      },
    ],
    agree: "Fechou! Li e topo os termos de uso",
    accept: "Acelerar",
    full: "Ver os termos completos",
    hideFull: "Esconder os termos completos",
  },
  title: "Termos de uso — versão de testes (beta)",
  introduction:
    "Obrigado por testar o Corvane! Aqui vai o combinado completo, em palavras simples: o que você pode e o que não pode fazer com esta versão de testes.",
  sections: [
    {
      title: "O que você pode fazer",
      paragraphs: [
        "Você pode usar o app de graça, montar seus próprios painéis e mostrar o app em imagens, vídeos e lives.",
        "Fique à vontade para indicar o programa de testes a outros pilotos.",
      ],
    },
    {
      title: "Versão de testes",
      paragraphs: [
        "Esta versão ainda está em desenvolvimento. Ela pode mudar ou deixar de funcionar.",
        "Ela é fornecida como está, sem garantias. Não a use para nenhuma decisão que envolva segurança.",
      ],
    },
    {
      title: "Sugestões",
      paragraphs: ["As sugestões e os relatos que você enviar podem ser usados livremente."],
    },
    {
      title: "Privacidade",
      paragraphs: [
        "O app funciona offline. Não exige conta, não mostra anúncios e não rastreia o seu uso. Seus dados ficam no seu aparelho.",
        "Se você optar pela plataforma online, ela guarda seu nome de usuário, nome de exibição, credenciais protegidas, sessões de login e participação em equipes. As chaves de recuperação são mostradas uma única vez e guardadas apenas como hash.",
        "O que você compartilha com uma equipe fica visível para os membros dela. Ao participar de um desafio, seu nome e seu resultado ficam visíveis para quem pode ver esse desafio.",
        "O ranking de melhores voltas tem um consentimento próprio, desligado por padrão. Ele vale só para voltas novas, válidas e ao vivo, feitas com a conta conectada, e é pausado quando você sai da conta ou reinicia o app.",
        "Com esse consentimento, seu nome de exibição, tempo de volta, jogo, carro e pista ficam públicos. Você pode revogá-lo quando quiser: nada mais é enviado, e suas voltas saem do ranking assim que o serviço recebe a revogação. O ranking não tem verificação antitrapaça.",
        "O download de mapas de pista, o compartilhamento de sessões, o link com o engenheiro (criptografado de ponta a ponta) e as exportações só usam a internet quando você pede. O único envio automático é o resumo de cada nova volta, depois que você dá o consentimento do ranking.",
        "Os dados informados na inscrição são usados apenas para o programa de testes e são apagados a seu pedido, conforme a Lei Geral de Proteção de Dados (LGPD).",
      ],
    },
    {
      title: "Marcas",
      paragraphs: [
        "Gran Turismo é uma marca da Sony Interactive Entertainment Inc. Os nomes dos outros jogos pertencem aos seus donos. O Corvane é um app independente.",
      ],
    },
    {
      title: "Fim do acesso e mudanças",
      paragraphs: [
        "Você pode parar de usar o app quando quiser. Sua licença termina se você descumprir estes termos.",
        "Quando os termos forem atualizados, vamos pedir que você os aceite de novo.",
        "Estes termos são regidos pela lei brasileira.",
      ],
    },
  ],
};

export const TERMS: TextPair<Terms> = { en: ENGLISH, pt: PORTUGUESE };
