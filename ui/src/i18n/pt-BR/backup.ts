export default {
  "backup.title": "Backup e restauração",
  "backup.description":
    "Guarde uma cópia portátil das suas sessões, referências, pistas e painéis.",
  "backup.unavailable":
    "O backup fica disponível no app instalado, quando você não está acompanhando um piloto.",
  "backup.stopWarning":
    "A coleta de dados para ao exportar ou restaurar. Inicie de novo quando estiver pronto para pilotar.",
  "backup.includeRecordings": "Incluir gravações",
  "backup.export": "Exportar backup",
  "backup.choose": "Escolher backup",
  "backup.working": "Processando…",
  "backup.preview": "Revisar o backup",
  "backup.counts":
    "{sessions} {sessions:sessão|sessões} · {laps} {laps:volta|voltas} · {references} {references:referência|referências} · {events} {events:evento|eventos}",
  "backup.files":
    "{recordings} {recordings:gravação|gravações} · {dashboards} {dashboards:painel|painéis} · {tracks} {tracks:pista|pistas} · {versions} {versions:versão|versões}",
  "backup.conflicts": "Sessões que já existem: {count}. As sessões atuais são mantidas.",
  "backup.confirm":
    "As sessões são mescladas. As configurações e os painéis atuais ficam, a menos que você marque a troca abaixo.",
  "backup.settings": "Substituir as configurações",
  "backup.dashboards": "Substituir os painéis",
  "backup.restore": "Restaurar backup",
  "backup.cancel": "Cancelar",
  "backup.exported": "Backup salvo.",
  "backup.savedToFiles": "Salvo na pasta do app em Arquivos: {name}",
  "backup.leftOut":
    "Arquivos danificados que ficaram fora do backup: {paths}. Todo o resto foi salvo.",
  "backup.exportFailed": "Não foi possível exportar o backup. Tente de novo.",
  "backup.previewFailed":
    "Não foi possível ler o backup. Escolha um arquivo de backup válido e tente de novo.",
  "backup.restoreFailed":
    "Não foi possível restaurar o backup. Escolha o arquivo de novo para tentar outra vez.",
  "backup.discardFailed": "Não foi possível descartar a prévia. Tente Cancelar de novo.",
  "backup.reportTitle": "Relatório da restauração",
  "backup.dismissReport": "Fechar o relatório da restauração",
  "backup.restored":
    "Backup restaurado: {sessions} {sessions:sessão|sessões}, {laps} {laps:volta|voltas}, {references} {references:referência|referências}, {events} {events:evento|eventos} e {files} {files:arquivo|arquivos} adicionados; {skipped} ignorados.",
  "backup.setups": "Setups salvos: {count}",
  "backup.addressWarning":
    "As configurações podem incluir endereços de conexão locais. Compartilhe arquivos de backup só com pessoas em quem você confia.",
  "backup.keptConfiguration": "O arquivo de configuração local {path} foi mantido.",
  "backup.keptAsset": "O arquivo local em {path} foi mantido.",
  "backup.safetyBackup":
    "Um backup de segurança local foi criado antes de substituir as configurações: {path}.",
  "backup.damagedKept":
    "{path} estava danificado, então o backup de segurança o deixou de fora; o arquivo foi guardado em {kept}.",
  "backup.replacedKept":
    "O histórico está danificado, então não foi possível criar um backup de segurança; {path} como estava foi guardado em {kept}.",
  "backup.partialRestore":
    "Os dados do banco foram mesclados, mas não foi possível substituir {path}; repita a restauração para concluir: {detail}",
  "backup.rebuilt":
    "O histórico estava danificado, então foi refeito a partir do backup e {kept:da|das} {kept} {kept:linha|linhas} dele que ainda {kept:podia|podiam} ser {kept:lida|lidas}; {lost} {lost:linha não pôde ser lida|linhas não puderam ser lidas}. O arquivo danificado foi guardado em {path}.",
  "backup.finishedAtStart":
    "Uma restauração foi interrompida depois de mesclar os dados; os arquivos que faltavam já foram colocados no lugar.",
  "backup.cutShort":
    "Uma restauração foi interrompida antes de mesclar os dados; restaure o backup de novo para concluí-la.",
};
