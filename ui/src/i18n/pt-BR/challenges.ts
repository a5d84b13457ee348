import type en from "../en/challenges";

export default {
  "challenge.title": "Desafios e ranking",
  "challenge.select": "Desafio",
  "challenge.choose": "Escolha um desafio",
  "challenge.refresh": "Atualizar desafios",
  "challenge.previous": "Anterior",
  "challenge.next": "Próxima",
  "challenge.global": "Global público",
  "challenge.team": "Equipe privada",
  "challenge.bestLap": "Melhor volta",
  "challenge.consistency": "Consistência",
  "challenge.rules": "Regras",
  "challenge.period": "Período",
  "challenge.timezone": "Seu fuso horário",
  "challenge.rank": "Posição",
  "challenge.driver": "Piloto",
  "challenge.score": "Resultado",
  "challenge.mean": "Média",
  "challenge.laps": "Voltas",
  "challenge.submit": "Submeter minha sessão",
  "challenge.source": "Sua sessão compartilhada",
  "challenge.withdraw": "Retirar meu resultado",
  "challenge.remove": "Excluir desafio",
  "challenge.create": "Criar desafio",
  "challenge.name": "Nome do desafio",
  "challenge.scope": "Visibilidade",
  "challenge.metric": "Critério",
  "challenge.start": "Início",
  "challenge.end": "Fim",
  "challenge.context": "Contexto da sessão selecionada",
  "challenge.notice":
    "Ranking comunitário com telemetria enviada pelos pilotos, sem verificação antitrapaça. Os arquivos privados da equipe não são publicados.",
  "challenge.empty": "Nenhum desafio nesta página.",
  "challenge.ruleText":
    "Mesmo jogo, carro e traçado, com a sessão inteira dentro do período. Voltas oficiais válidas e completas; sem estimativas, saídas de pista, rewind ou drift. Melhor volta exige 1; consistência exige 3 voltas e usa o coeficiente de variação (desvio padrão ÷ média × 100). Menor valor vence; desempate por média, melhor volta e primeira submissão.",
  "challenge.noResults": "Ainda não há resultados elegíveis.",
  "challenge.noSource":
    "Compartilhe uma sessão própria pelo app para criar um desafio ou participar. Contextos desconhecidos não são elegíveis.",
  "challenge.consent":
    "Confirmo publicar meu nome, usuário, tempos e contexto no ranking global. O arquivo de telemetria permanece privado.",
  "challenge.createConsent":
    "Confirmo publicar o título, contexto e período deste desafio para todos.",
  "challenge.withdrawConfirm": "Retirar seu resultado deste ranking?",
  "challenge.removeConfirm": "Excluir este desafio e todos os resultados?",
  "challenge.limits":
    "Até 10 desafios por criador e 1.000 participantes por desafio. Período de até 90 dias; submissões apenas durante o período. O servidor mantém somente seu melhor resultado, que desaparece se a sessão de origem for excluída.",
  "challenge.improved": "Resultado registrado. Seu melhor desempenho aparece no ranking.",
  "challenge.unchanged": "Seu resultado anterior é melhor ou igual e foi mantido.",
  "challenge.working": "Carregando…",
  "challenge.error": "Não foi possível concluir. Tente atualizar os dados.",
  "challenge.ineligibleSession":
    "A sessão não corresponde ao contexto/período ou não tem voltas elegíveis suficientes.",
  "challenge.challengeClosed": "Este desafio ainda não começou ou já terminou.",
  "challenge.invalidPeriod":
    "Use um período de até 90 dias, com término no futuro e início há no máximo 30 dias.",
  "challenge.publicConsentRequired": "Confirme a publicação para continuar.",
  "challenge.unknownContext": "Defina jogo, carro e traçado da sessão antes de compartilhar.",
  "challenge.quota": "O limite de desafios ou participantes foi atingido.",
} satisfies typeof en;
