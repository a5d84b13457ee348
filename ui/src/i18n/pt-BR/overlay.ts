export default {
  "overlay.title": "Overlay do OBS",
  "overlay.hint":
    "Mostra uma tela do painel sobre a sua live, com fundo transparente. Só este computador consegue abrir.",
  "overlay.enabled": "Ligar o overlay",
  "overlay.failed": "Não foi possível iniciar o overlay",
  "overlay.screen": "Tela exibida",
  "overlay.follow": "A tela que está no app",
  "overlay.game.hint":
    "Aparece sobre o jogo no Windows, com fundo transparente. O jogo precisa rodar em janela ou em janela sem bordas. {toggle} mostra e esconde; {edit} edita sobre o jogo.",
  "overlay.shortcutTaken":
    "Não deu para usar {key}: outro programa já usa essa combinação. Escolha outra em Configurações → Atalhos.",
  "overlay.edit.title": "Editando o overlay",
  "overlay.edit.empty":
    "Esta tela ainda não tem widgets. Adicione-os no Editor (tela Overlay do jogo) e volte. Esc ou Concluir para voltar ao jogo.",
  "overlay.edit.hint":
    "Arraste os widgets para movê-los e use o canto para redimensionar. Esc, {key} ou Concluir para voltar ao jogo.",
  "overlay.edit.done": "Concluir",
  "overlay.engineer": "Engenheiro",
  "overlay.edit.resize": "Redimensionar",
  "overlay.bar.game": "Overlay do jogo",
  "overlay.bar.computerOnly": "O overlay do jogo funciona no app do computador.",
  "overlay.bar.apply": "Aplicar como overlay",
  "overlay.bar.applied": "Overlay ligado. Use {key} para esconder e mostrar.",
  "overlay.bar.off": "Desligar o overlay",
  "overlay.bar.edit": "Editar sobre o jogo",
  "overlay.bar.stream": "Overlay da transmissão",
  "overlay.bar.streamOn":
    "Esta tela vai para a transmissão. No OBS, adicione uma fonte de Navegador com o endereço copiado.",
  "overlay.bar.streamOff": "Ligue o overlay do OBS nas Configurações para transmitir esta tela.",
  "overlay.bar.copy": "Copiar endereço do OBS",
  "overlay.bar.openSettings": "Abrir Configurações",
  "overlay.game.opacity": "Fundo dos widgets no overlay do jogo",
  "overlay.bgOpacity": "Fundo dos widgets",
  "overlay.copy": "Copiar",
  "overlay.copied": "Endereço copiado",
  "overlay.copyAll": "Copiar todos os endereços",
  "overlay.copyWidget": "Copiar o endereço de {name}",
  "overlay.obs":
    "No OBS: Fontes → + → Navegador, cole o endereço, largura 1920 e altura 1080. No Streamlabs: + Fonte → Fonte de navegador, mesmo endereço e tamanho.",
  "overlay.obsWidget":
    "No OBS: Fontes → + → Navegador, cole o endereço do widget e use a largura e a altura mostradas ao lado. O que você mudar no Editor aparece no OBS sozinho.",
  "overlay.noWidgets":
    "Esta tela não tem widgets. Monte uma no Editor (pode ser uma tela só para a live).",
  "overlay.widgets": "Widgets avulsos",
  "overlay.widgetsHint":
    "Cada widget da tela escolhida acima tem um endereço próprio. Adicione um a um no OBS e monte o layout lá: posição e tamanho ficam a seu critério.",
  "overlay.phone.title": "Painel no celular ou tablet",
  "overlay.phone.enabled": "Painel no celular (mesmo Wi‑Fi)",
  "overlay.phone.hint":
    "Abre uma tela do painel no navegador do celular (iPhone ou Android), sem instalar nada. O celular precisa estar na mesma rede Wi‑Fi deste computador.",
  "overlay.phone.how":
    'Mande este endereço para o celular (WhatsApp, e-mail) e abra no navegador. Dica: "Adicionar à Tela de Início" deixa um ícone igual ao de um app.',
  "overlay.phone.newLink": "Trocar o link (o antigo para de funcionar)",
  "overlay.phone.noNetwork":
    "Não achamos a rede deste computador. Confira se ele está no Wi‑Fi ou no cabo.",
  "overlay.phone.private":
    "O link leva uma chave secreta: sem ele, ninguém vê nada. Ele só mostra o painel e não muda nada no app. Se mandou para alguém por engano, troque o link.",
  "remote.copyManually": "A cópia não funcionou aqui — selecione o código e copie.",
};
