// What a provider does with a reply after reading it: the numbered backup
// files, the pending list, the receipts printed at once, and the recovery
// of the backups an earlier run left.
#include <algorithm>

#include "payments/tef/TEFD.h"
#include "payments/tef/TEFDClass.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// Carries a reply in resp_ from reading to settlement. An approved payment is written to a
// numbered backup, copied into the owner's pending list and registered on the printer, while
// receipts printed at once are settled with CNF or NCN according to how the printing went. Files
// still present at a later start go to the recovery methods, which either confirm them or undo
// them with NCN or CNC. resp_ is shared by these paths and a new request clears it, so whatever is
// needed after a CNF, NCN or CNC must be copied first. Printer trouble travels as EREZoTEFDECF,
// which the printing and payment loops turn into a question to the operator.
double CentavosResp(double v) { return rtl::SimpleRoundTo(v, -2); }

// Pads to three digits: 7 gives "007", and 1234 stays as it is. The size test comes before the
// subtraction because 3 - s.size() is unsigned and would wrap for longer numbers.
std::string Tres(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// Judges by whether the file is still there, not by what the delete call reports, so a file that
// was already gone also counts as deleted.
bool Apagado(const std::string& arquivo) {
    for (int i = 0; i < TentativasTEF; ++i) {
        rtl::DeleteFile(arquivo);
        if (!rtl::FileExists(arquivo)) return true;
    }
    return false;
}

// Lets a catch-all handler, which has no exception object to name, still obtain a text: the
// exception is rethrown here and sorted by type. The pointer must not be null, so call it with
// std::current_exception() from inside a handler.
std::string MensagemDe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const rtl::Exception& x) {
        return x.Message();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "erro desconhecido";
    }
}

}  // namespace

// Takes the first number whose file can be created, so gaps are filled: with 001 and 003 on disk
// the next backup is 002, and the numbers say nothing about age. If none of the 999 names can be
// created, whether they are taken or the folder refuses the file, it throws.
std::string TREZoTEFDClass::CopiarResposta() {
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(owner_.PathBackup());
    for (int n = 1; n <= 999; ++n) {
        const std::string nome = pasta + "REZo_" + name_ + "_" + Tres(n) + ".tef";
        // Taking the name and making it readable by the owner only are one step.
        if (!rtl::CreateNewFile(nome, 0600)) continue;
        GravaLog(name_ + " CopiarResposta: " + req_.Header() + " - " + std::to_string(req_.ID()) + " Arq: " + nome);
        resp_->Conteudo().GravarBackup(nome);
        // The reply remembers its file because ImprimirRelatorio later reads the name from it to
        // settle and delete that backup.
        resp_->SetArqBackup(nome);
        return nome;
    }
    throw EREZoTEFArquivo("Erro ao criar o arquivo de backup em:\r\n" + pasta);
}

void TREZoTEFDClass::ProcessarResposta() {
    VerificarRequisicaoIniciada();
    GravaLog(name_ + " ProcessarResposta: " + req_.Header());
    owner_.SetEstadoResp(respProcessando);
    // A receipt has priority over the operator text, since ImprimirRelatorio shows that text
    // itself while it prints. The message box is for replies with nothing to print.
    if (resp_->QtdLinhasComprovante > 0) ImprimirComoPendente({});
    else if (!resp_->TextoEspecialOperador.empty()) owner_.DoExibeMsg(opmOK, resp_->TextoEspecialOperador);
}

// Puts a copy of the reply in the pending list while it is printed, so that the
// OnDepoisConfirmarTransacoes handler finds it there even though the confirmation has cleared
// resp_. The optional step in antes runs once the copy is listed, and the copy is taken out again
// on success and on failure.
void TREZoTEFDClass::ImprimirComoPendente(const std::function<void()>& antes) {
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    std::unique_ptr<TREZoTEFDResp> copia = CriarResposta(tipo_);
    copia->Assign(*resp_);
    // Moving the unique_ptr into the list leaves the object at the same address, so this pointer
    // identifies the entry later. It is compared, not dereferenced, which still works if a handler
    // has emptied the list.
    TREZoTEFDResp* propria = copia.get();
    pend.Add(std::move(copia));
    // Only this reply leaves the list: the sale's pending payments stay.
    auto retirar = [&] {
        // Runs from the end because Delete shifts the entries after the removed one.
        for (int i = pend.Count() - 1; i >= 0; --i)
            if (&pend.Objects(i) == propria) pend.Delete(i);
    };
    try {
        if (antes) antes();
        ImprimirRelatorio();
        if (owner_.OnDepoisConfirmarTransacoes) owner_.OnDepoisConfirmarTransacoes(pend);
    } catch (...) {
        retirar();
        throw;
    }
    retirar();
}

// Reads the reply and takes one of two routes. A declined one is shown or printed and may end the
// whole sale; an approved one is stored and registered, and may close the coupon. The result tells
// whether the card counts as paid.
bool TREZoTEFDClass::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    LerRespostaRequisicao();
    GravaLog(name_ + " ProcessarRespostaPagamento: " + req_.Header() + " - " + std::to_string(req_.ID()) +
             " Indice: " + IndiceFPG_ECF + " Valor:" + rtl::FormatFloat("0.00", Valor));
    // Both answers are taken before ProcessarResposta, which may print and confirm and so clear
    // the reply.
    const bool aprovada = resp_->TransacaoAprovada();
    const bool cobreSaldo = CentavosResp(Valor) >= pend.SaldoRestante();
    if (!aprovada) {
        ProcessarResposta();
        FinalizarResposta(true);
        // The question is asked when the declined amount would have settled the sale and other
        // payments are already pending. With 80.00 left, a declined 80.00 leads to the question,
        // while a declined 50.00 does not. Anything but yes cancels the coupon first and then
        // undoes the pending cards.
        if (cobreSaldo && pend.Count() > 0 &&
            owner_.DoExibeMsg(opmYesNo, "Gostaria de continuar a transação com outra(s) forma(s) de pagamento ?") !=
                TEFmrYes) {
            owner_.ComandarECF(opeCancelaCupom);
            owner_.CancelarTransacoesPendentes();
        }
        return false;
    }

    if (!GuardarPagamentoAprovado(IndiceFPG_ECF, Valor, "Erro na impressão.\r\nDeseja tentar novamente ?")) {
        // The payment could not be registered: every card of the sale was
        // undone, and the card is not reported as paid.
        FinalizarResposta(false);
        return false;
    }
    FinalizarResposta(false);
    FinalizarSeQuitado();
    return true;
}

// Stores the approved reply on disk and in the pending list before the printer is touched, so an
// interruption during the payment leaves a backup for the recovery. Returns false when the
// operator gives up, in which case the pending transactions have already been cancelled.
bool TREZoTEFDClass::GuardarPagamentoAprovado(const std::string& IndiceFPG_ECF, double Valor,
                                              const std::string& pergunta) {
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    resp_->SetIndiceFPG_ECF(IndiceFPG_ECF);
    CopiarResposta();
    resp_->ArqRespPendente = owner_.ArqResp();
    resp_->ViaClienteReduzida = owner_.ImprimirViaClienteReduzida;
    std::unique_ptr<TREZoTEFDResp> copia = CriarResposta(tipo_);
    copia->Assign(*resp_);
    // Taken before the move, which leaves copia null; the reference stays good as long as the
    // entry remains in the list.
    TREZoTEFDResp& pendente = *copia;
    pend.Add(std::move(copia));
    // Without automatic payment the work ends at storing the reply: SaldoAPagar and the payment
    // order are left as they were.
    if (!owner_.AutoEfetuarPagamento()) return true;

    // Remembers the lock found on entry. It is released at the end if this method set it, so a
    // caller that had already locked the keyboard keeps its lock.
    const bool bloqueado = owner_.TecladoBloqueado();
    bool feito = false;
    while (!feito) {
        try {
            owner_.BloquearMouseTeclado(true);
            owner_.ECFPagamento(IndiceFPG_ECF, Valor);
            // Comes after ECFPagamento has returned, so a failed try followed by a repeat does not
            // subtract the value twice. Rounding removes binary residue: 0.30 - 0.10 is slightly
            // under 0.20 as a double, and would spoil comparisons with the balance.
            pend.SaldoAPagar = CentavosResp(pend.SaldoAPagar - Valor);
            // The reply is already in the list at this point, so the first payment of a sale gets
            // order 2. A "CHQ" reply gets 999 instead when CHQEmGerencial is set.
            pendente.SetOrdemPagamento(owner_.CHQEmGerencial && pendente.Header == "CHQ" ? 999 : pend.Count() + 1);
            feito = true;
        } catch (const EREZoTEFDECF&) {
            if (owner_.DoExibeMsg(opmYesNo, pergunta) != TEFmrYes) {
                // An error while cancelling the coupon is swallowed so that the pending
                // transactions are still cancelled below.
                try {
                    owner_.ComandarECF(opeCancelaCupom);
                } catch (...) {
                }
                break;
            }
        }
    }
    if (!bloqueado) owner_.BloquearMouseTeclado(false);
    if (!feito) owner_.CancelarTransacoesPendentes();
    return feito;
}

// Works on a reply already held in resp_: it neither reads one, checks approval nor calls
// FinalizarResposta, so those steps belong to the caller.
bool TREZoTEFDClass::RegistrarPagamentoAprovado(const std::string& IndiceFPG_ECF, double Valor,
                                                const std::string& pergunta) {
    GravaLog(name_ + " ProcessarRespostaPagamento: " + req_.Header() + " - " + std::to_string(req_.ID()) +
             " Indice: " + IndiceFPG_ECF + " Valor:" + rtl::FormatFloat("0.00", Valor));
    if (GuardarPagamentoAprovado(IndiceFPG_ECF, Valor, pergunta)) FinalizarSeQuitado();
    return true;
}

// Closes the coupon before printing the pending receipts. The test is <= 0, so a sale paid in
// excess is also closed.
void TREZoTEFDClass::FinalizarSeQuitado() {
    if (owner_.AutoFinalizarCupom() && owner_.RespostasPendentes().SaldoRestante() <= 0) {
        owner_.FinalizarCupom(false);
        owner_.ImprimirTransacoesPendentes();
    }
}

// Prints one copy as a management report and asks the operator after each printer failure. Returns
// true once the report has been closed; with no lines and vazioEhFalha false it shows the message,
// prints nothing and returns false.
bool TREZoTEFDClass::ImprimirComprovanteGerencial(const std::vector<std::string>& linhas, const std::string& mensagem,
                                                  bool vazioEhFalha) {
    const bool bloqueado = owner_.TecladoBloqueado();
    owner_.BloquearMouseTeclado(true);
    bool impresso = false;
    for (bool repeticao = false;; repeticao = true) {
        bool exibida = false;
        try {
            // A failed try may have left a report open, so a repeat first brings the printer back
            // to its free state.
            if (repeticao) LiberarECF();
            if (!mensagem.empty()) {
                owner_.DoExibeMsg(opmExibirMsgOperador, mensagem);
                exibida = true;
            }
            const rtl::TDateTime inicio = owner_.Agora();
            // Raised as a printer error so that an empty receipt ends in the same question as a
            // failed print.
            if (linhas.empty() && vazioEhFalha) throw EREZoTEFDECF("Comprovante vazio");
            if (!linhas.empty()) {
                owner_.ComandarECF(opeAbreGerencial);
                owner_.ECFImprimeVia(trGerencial, 1, TextoImagem(linhas));
                owner_.ComandarECF(opeFechaGerencial);
                impresso = true;
            }
            if (exibida) {
                // Keeps the message up for about four seconds counted from before the printing: a
                // print of 1.5 seconds leaves some 2.5 more, and one of six seconds leaves no
                // wait.
                while (rtl::MilliSecondsBetween(owner_.Agora(), inicio) <= 4000) {
                    owner_.Dormir(owner_.EsperaSleep());
                    if (owner_.ProcessarMensagens) owner_.ProcessarMensagens();
                }
                owner_.DoExibeMsg(opmRemoverMsgOperador, "");
            }
            break;
        } catch (const EREZoTEFDECF&) {
            if (exibida) owner_.DoExibeMsg(opmRemoverMsgOperador, "");
            if (owner_.DoExibeMsg(opmYesNo, "Impressora não responde\r\nDeseja imprimir novamente ?") != TEFmrYes)
                break;
        }
    }
    if (!bloqueado) owner_.BloquearMouseTeclado(false);
    return impresso;
}

// The backup is written first, so a run that ends in the middle of the printing leaves the reply
// on disk.
bool TREZoTEFDClass::ImprimirBackup(const std::vector<std::string>& linhas, const std::string& mensagem,
                                    bool vazioEhFalha) {
    const std::string backup = CopiarResposta();
    const bool impresso = ImprimirComprovanteGerencial(linhas, mensagem, vazioEhFalha);
    // Printed or given up, the receipt needs nothing at the next start.
    if (!Apagado(backup)) GravaLog(name_ + " ImprimirBackup: arquivo não apagado: " + backup);
    return impresso;
}

// Confirms the backups left on disk and asks for a reprint of the last coupon instead of printing
// here. A failure on one file does not stop the others, and is reported by message and log, not by
// an exception.
void TREZoTEFDClass::ConfirmarEReimprimirBackups() {
    const std::vector<std::string> arquivos = ArquivosBackup();
    std::string nsus;
    std::vector<std::pair<std::string, std::string>> falhas;
    for (const std::string& arquivo : arquivos) {
        std::string erro;
        bool feito = false;
        // The existence test also ends the tries when the file has disappeared in the meantime;
        // such a file is not listed as a failure.
        for (int tentativa = 0; tentativa < TentativasTEF && !feito && rtl::FileExists(arquivo); ++tentativa) {
            try {
                resp_->LeArquivo(arquivo);
                // Copied because CNF starts a request and clears resp_, while the number is still
                // wanted for the message.
                const std::string nsu = resp_->NSU;
                if (!BackupJaConfirmado(*resp_)) CNF(resp_->Rede, nsu, {}, {});
                if (!nsu.empty()) nsus += "\r\nNSU: " + nsu;
                ApagarArquivoTEF(arquivo);
                feito = true;
            } catch (...) {
                erro = MensagemDe(std::current_exception());
            }
        }
        if (!feito && rtl::FileExists(arquivo)) falhas.emplace_back(arquivo, erro);
    }
    if (!arquivos.empty()) owner_.DoExibeMsg(opmOK, "Transação TEF efetuada.\r\nFavor Re-Imprimir Ultimo Cupom " + nsus);
    if (!falhas.empty()) {
        std::string texto = "Transação TEF pendente não resolvida. Arquivo mantido:";
        for (const auto& [arquivo, e] : falhas) {
            GravaLog(name_ + " ConfirmarEReimprimirTransacoesPendentes: " + arquivo + " - " + e);
            texto += "\r\n" + arquivo;
        }
        owner_.DoExibeMsg(opmOK, texto);
    }
}

// Closes whatever document the printer state shows as open: 'C' a linked one, 'G' or 'R' a
// management report. A coupon in state 'N', 'P' or 'V' is cancelled when cancelarCupom asks for
// it. The state is then read again, and anything other than 'L' throws, which the printing loops
// treat like any other printer failure.
void TREZoTEFDClass::LiberarECF(bool cancelarCupom) {
    const char estado = owner_.EstadoECF();
    if (estado == 'C') owner_.ComandarECF(opeFechaVinculado);
    else if (estado == 'G' || estado == 'R') owner_.ComandarECF(opeFechaGerencial);
    else if (cancelarCupom && (estado == 'N' || estado == 'P' || estado == 'V')) owner_.ComandarECF(opeCancelaCupom);
    if (owner_.EstadoECF() != 'L') throw EREZoTEFDECF("ECF não está LIVRE");
}

// Prints the receipt images, repeating while the operator agrees, then tells the manager the
// outcome and removes the backup. A refusal to repeat ends in EREZoTEFDECF, thrown after the
// transaction has been dealt with and the keyboard released. A reply with no receipt returns at
// once, before any backup is made.
void TREZoTEFDClass::ImprimirRelatorio() {
    if (resp_->QtdLinhasComprovante <= 0 && resp_->ImagemComprovante1aVia.empty() &&
        resp_->ImagemComprovante2aVia.empty())
        return;
    VerificarRequisicaoIniciada();
    GravaLog(name_ + " ImprimirRelatorio: " + req_.Header());
    if (fpSalvarArquivoBackup) CopiarResposta();
    // The confirmation below starts a request, which clears the reply.
    const std::string backup = resp_->ArqBackup();
    const bool confirmar = resp_->Confirmar;
    const std::string rede = resp_->Rede, nsu = resp_->NSU, finalizacao = resp_->Finalizacao,
                      documento = resp_->DocumentoVinculado;
    const double valor = resp_->ValorTotal;

    const bool bloqueado = owner_.TecladoBloqueado();
    owner_.BloquearMouseTeclado(true);
    bool impresso = false;
    try {
        while (!impresso) {
            bool mensagens = false;
            auto removerMensagens = [&] {
                if (!mensagens) return;
                owner_.DoExibeMsg(opmRemoverMsgOperador, "");
                owner_.DoExibeMsg(opmRemoverMsgCliente, "");
                mensagens = false;
            };
            try {
                LiberarECF();
                // The texts are shown inside the try, so each repeat displays them anew after the
                // handler has removed them.
                if (!resp_->TextoEspecialOperador.empty()) {
                    owner_.DoExibeMsg(opmExibirMsgOperador, resp_->TextoEspecialOperador);
                    mensagens = true;
                }
                if (!resp_->TextoEspecialCliente.empty()) {
                    owner_.DoExibeMsg(opmExibirMsgCliente, resp_->TextoEspecialCliente);
                    mensagens = true;
                }
                const rtl::TDateTime inicio = owner_.Agora();
                bool aberto = false;
                // Copy 1 uses the first image and later ones the second, so numVias_ = 3 prints
                // first, second, second. Empty images are skipped, and aberto makes the first copy
                // that has lines open the report, whichever number it has.
                for (int via = 1; via <= numVias_; ++via) {
                    const std::vector<std::string>& imagem =
                        via == 1 ? resp_->ImagemComprovante1aVia : resp_->ImagemComprovante2aVia;
                    if (imagem.empty()) continue;
                    if (!aberto) {
                        owner_.ComandarECF(opeAbreGerencial);
                        aberto = true;
                    } else {
                        owner_.ComandarECF(opePulaLinhas);
                        owner_.DoExibeMsg(opmDestaqueVia, rtl::Format("Destaque a %dª Via", {via}));
                    }
                    owner_.ECFImprimeVia(trGerencial, via, TextoImagem(imagem));
                }
                if (aberto) owner_.ComandarECF(opeFechaGerencial);
                // Set once the report is closed; from here the outcome sent to the manager is a
                // confirmation.
                impresso = true;
                if (mensagens)
                    while (rtl::MilliSecondsBetween(owner_.Agora(), inicio) <= 4000) {
                        owner_.Dormir(owner_.EsperaSleep());
                        if (owner_.ProcessarMensagens) owner_.ProcessarMensagens();
                    }
                removerMensagens();
            } catch (const EREZoTEFDECF&) {
                removerMensagens();
                if (owner_.DoExibeMsg(opmYesNo, "Erro na impressão.\r\nDeseja tentar novamente ?") != TEFmrYes) break;
            }
        }
    } catch (...) {
        // Errors other than printer ones leave without CNF or NCN, so an existing backup stays on
        // disk for the recovery.
        if (!bloqueado) owner_.BloquearMouseTeclado(false);
        throw;
    }

    // The manager learns the outcome; then the backup goes.
    for (int tentativa = 0; tentativa < TentativasTEF && !backup.empty() && rtl::FileExists(backup); ++tentativa) {
        // Uses the values copied at the start, as resp_ is cleared by the request. This loop
        // depends on a backup file: with no name, or no file behind it, neither message is sent.
        if (confirmar) {
            try {
                if (impresso) CNF(rede, nsu, finalizacao, documento);
                else NCN(rede, nsu, finalizacao, valor, documento);
            } catch (const rtl::Exception& e) {
                GravaLog(name_ + " ImprimirRelatorio: " + e.Message());
            }
        }
        rtl::DeleteFile(backup);
    }
    if (!backup.empty() && rtl::FileExists(backup)) {
        GravaLog(name_ + " ImprimirRelatorio: arquivo não resolvido: " + backup);
        owner_.DoExibeMsg(opmOK, "Transação TEF pendente não resolvida. Arquivo mantido:\r\n" + backup);
    }
    if (!bloqueado) owner_.BloquearMouseTeclado(false);
    if (!impresso) throw EREZoTEFDECF("Impressão de Relatório Falhou");
}

// Chooses between confirming and undoing what is left on disk by the printer state. State 'L'
// confirms, whereas 'V', with its coupon still open, undoes. Without the coupon check everything
// is undone.
void TREZoTEFDClass::VerificarTransacoesPendentesClass(bool aVerificarCupom) {
    char estado = 'O';
    if (aVerificarCupom) {
        try {
            estado = owner_.EstadoECF();
        } catch (...) {
            // A printer that cannot be read is handled like an unfinished coupon, so the
            // transactions are undone.
            estado = 'O';
        }
    }
    owner_.SetGPAtual(tipo_);
    if (aVerificarCupom && estado != 'N' && estado != 'O' && estado != 'P' && estado != 'V')
        ConfirmarRespostasGuardadas();
    else
        CancelarTransacoesPendentesClass();
}

// Logs every failure and throws one exception with all the texts. It must come last in its
// callers, after their events and messages. An empty list returns quietly.
void TREZoTEFDClass::FalharArquivos(const std::vector<std::pair<std::string, std::string>>& falhas) {
    if (falhas.empty()) return;
    std::string texto;
    bool soApagar = true;
    for (const auto& [arquivo, erro] : falhas) {
        GravaLog(name_ + " Transação pendente não resolvida: " + arquivo + " - " + erro);
        if (!texto.empty()) texto += "\r\n\r\n";
        texto += erro;
        // The exception type hangs on this wording: if every error is a failed deletion,
        // EREZoTEFArquivo is thrown, and a single different one makes it EREZoTEFDErro. The prefix
        // has to match the texts built by the recovery methods.
        soApagar = soApagar && erro.starts_with("Erro ao apagar o arquivo:");
    }
    if (soApagar) throw EREZoTEFArquivo(texto);
    throw EREZoTEFDErro(texto);
}

// Confirms each stored reply, using the pending list to gather the confirmed ones for the event.
// Whatever the list held before is dropped, and it is empty again on return.
void TREZoTEFDClass::ConfirmarRespostasGuardadas() {
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    pend.Clear();
    const std::vector<std::string> arquivos = ArquivosBackup();
    std::string resumo;
    std::vector<std::pair<std::string, std::string>> falhas;
    for (const std::string& arquivo : arquivos) {
        if (!rtl::FileExists(arquivo)) continue;
        std::string erro;
        bool confirmado = false;
        for (int tentativa = 0; tentativa < TentativasTEF && !confirmado; ++tentativa) {
            try {
                resp_->LeArquivo(arquivo);
                // The copy is made before CNF clears resp_; it is what the event and the NSU
                // summary use.
                std::unique_ptr<TREZoTEFDResp> copia = CriarResposta(resp_->TipoGP);
                copia->Assign(*resp_);
                // A confirmation that went out before the run ended is not
                // sent again when the library says it took it.
                if (resp_->CNFEnviado() && BackupJaConfirmado(*resp_)) {
                    GravaLog(name_ + " Transação já confirmada antes da interrupção: " + arquivo);
                } else {
                    // The mark is written before sending, so if the run ends between the two, the
                    // next start checks with BackupJaConfirmado instead of relying on the mark
                    // alone. Failing to write it is logged and does not hold back the
                    // confirmation.
                    if (!MarcarConfirmacaoEnviada(arquivo))
                        GravaLog(name_ + " Backup não marcado antes da confirmação: " + arquivo);
                    CNF();
                }
                // Reached after the confirmation went through, so failed tries do not leave
                // duplicates in the list.
                pend.Add(std::move(copia));
                confirmado = true;
            } catch (...) {
                erro = MensagemDe(std::current_exception());
            }
        }
        if (!confirmado) {
            // Kept, so that the next start settles it.
            falhas.emplace_back(arquivo,
                                "Não foi possível confirmar a transação TEF guardada em:\r\n" + arquivo + "\r\n" + erro);
            continue;
        }
        // The last entry belongs to this file, because unconfirmed files have already left through
        // continue.
        const std::string& nsu = pend.Objects(pend.Count() - 1).NSU;
        if (!nsu.empty()) resumo += "NSU: " + nsu + "\r\n";
        if (!Apagado(arquivo)) falhas.emplace_back(arquivo, "Erro ao apagar o arquivo:\r\n" + arquivo);
    }
    try {
        if (owner_.OnDepoisConfirmarTransacoes && pend.Count() > 0) owner_.OnDepoisConfirmarTransacoes(pend);
    } catch (...) {
        // Keeps replies of the earlier run from staying among the pending payments when the
        // handler throws.
        pend.Clear();
        throw;
    }
    pend.Clear();
    if (!arquivos.empty())
        owner_.DoExibeMsg(opmOK, rtl::Format("Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor "
                                             "solicitar o último cupom.\r\n%s\r\nNo caso da Cielo, utilize apenas "
                                             "os 6 últimos dígitos",
                                             {resumo}));
    FalharArquivos(falhas);
}

// Undoes the stored replies one by one from a work list, repeating failures up to TentativasTEF
// times. Files that still fail stay on disk and are reported at the end through FalharArquivos.
void TREZoTEFDClass::CancelarTransacoesPendentesClass() {
    GravaLog(name_ + " CancelarTransacoesPendentesClass ");
    // Undone first: what was never confirmed and the cancellations and
    // administrative replies; confirmed payments after them.
    std::vector<std::string> frente, atras;
    for (const std::string& arquivo : ArquivosBackup()) {
        // An unreadable file keeps this value and goes to the front group, where the main loop
        // reports it if it still cannot be read.
        bool naFrente = true;
        try {
            std::unique_ptr<TREZoTEFDResp> r = CriarResposta(tipo_);
            r->LeArquivo(arquivo);
            // Pos gives a position from 1, or 0 when absent: "ADM" is found and goes first, "CRT"
            // is not and depends on its confirmation mark. A confirmed "CRT" therefore goes to the
            // back.
            naFrente = rtl::Pos(r->Header, "CNC,ADM") > 0 || !r->CNFEnviado();
        } catch (...) {
        }
        (naFrente ? frente : atras).push_back(arquivo);
    }
    std::vector<std::string> lista = frente;
    lista.insert(lista.end(), atras.begin(), atras.end());
    // The current response file goes last, so a transaction that also has a backup is recognised
    // there as already handled.
    if (!arqResp_.empty() && rtl::FileExists(arqResp_)) lista.push_back(arqResp_);

    TREZoTEFRespostas tratadas;
    std::vector<std::pair<std::string, std::string>> falhas;
    int tentativas = 0;
    while (!lista.empty()) {
        // Must be a copy, not a reference: proximo erases the first element while the name is
        // still in use.
        const std::string arquivo = lista.front();
        auto proximo = [&] {
            lista.erase(lista.begin());
            tentativas = 0;
        };
        if (!rtl::FileExists(arquivo)) {
            proximo();
            continue;
        }
        try {
            resp_->LeArquivo(arquivo);
            // Two files can hold the same transaction, which must not be undone twice. Text
            // replies and gpVeSPague are matched on network, NSU, finalization and total; other
            // kinds on the linked document alone, so one undo covers all files of that document.
            bool jaTratada = false;
            for (int i = 0; i < tratadas.Count() && !jaTratada; ++i) {
                const TREZoTEFDResp& t = tratadas.Objects(i);
                if (dynamic_cast<const TREZoTEFDRespTXT*>(&t) || t.TipoGP == gpVeSPague)
                    jaTratada = t.Rede == resp_->Rede && t.NSU == resp_->NSU && t.Finalizacao == resp_->Finalizacao &&
                                t.ValorTotal == resp_->ValorTotal;
                else
                    jaTratada = t.DocumentoVinculado == resp_->DocumentoVinculado;
            }
            std::unique_ptr<TREZoTEFDResp> copia = CriarResposta(resp_->TipoGP);
            copia->Assign(*resp_);
            if (jaTratada) {
                // Further non-text replies of a handled document are still passed to the final
                // event, although nothing is sent for them.
                if (!dynamic_cast<const TREZoTEFDRespTXT*>(copia.get())) tratadas.Add(std::move(copia));
                ApagarArquivoTEF(arquivo);
                proximo();
                continue;
            }
            if (owner_.OnAntesCancelarTransacao) {
                // An error in the application's handler is ignored so that it cannot prevent the
                // undoing.
                try {
                    owner_.OnAntesCancelarTransacao(*copia);
                } catch (...) {
                }
            }
            bool feito = false;
            // A confirmed transaction needs a cancellation (CNC), while one not confirmed is
            // refused with NCN. "CHQ" replies take the NCN route even when confirmed.
            if (resp_->CNFEnviado() && resp_->Header != "CHQ") {
                if (CNC()) {
                    feito = true;
                } else if (owner_.DoExibeMsg(opmYesNo,
                                             "Não foi possível Cancelar a Transação TEF.\r\nDeseja tentar novamente ?") ==
                           TEFmrYes) {
                    // Thrown to reach the retry handler below, so a yes from the operator also
                    // counts towards the limit of tries.
                    throw EREZoTEFDErro("CNC nao efetuado");
                }
            } else {
                NCN();
                feito = true;
            }
            ApagarArquivoTEF(arquivo);
            proximo();
            if (feito) tratadas.Add(std::move(copia));
        } catch (...) {
            // Tried again a few times; then the file stays for the next start.
            if (++tentativas >= TentativasTEF) {
                const std::string erro = MensagemDe(std::current_exception());
                // Deletion errors keep their text unchanged, because FalharArquivos recognises
                // them by how they begin.
                falhas.emplace_back(arquivo, erro.starts_with("Erro ao apagar o arquivo:")
                                                 ? erro
                                                 : "Não foi possível desfazer a transação TEF guardada em:\r\n" +
                                                       arquivo + "\r\n" + erro);
                proximo();
            }
        }
    }
    if (owner_.OnDepoisCancelarTransacoes) owner_.OnDepoisCancelarTransacoes(tratadas);
    if (tipo_ == gpTefAuttar && tratadas.Count() > 0)
        owner_.DoExibeMsg(opmOK, "Transação TEF não Efetuada Reter o Cupom Fiscal!");
    FalharArquivos(falhas);
}

// Confirms the "CRT" and "CHQ" replies of the current manager that are pending and not yet
// confirmed. If CNF throws, the earlier ones are already marked, so a second call passes over
// them.
void TREZoTEFDClass::ConfirmarTransacoesAnteriores() {
    GravaLog("ConfirmarTransacoesAnteriores");
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    for (int i = 0; i < pend.Count(); ++i) {
        TREZoTEFDResp& r = pend.Objects(i);
        if (r.CNFEnviado() || r.TipoGP != owner_.GPAtual() || (r.Header != "CRT" && r.Header != "CHQ")) continue;
        CNF(r.Rede, r.NSU, r.Finalizacao, r.DocumentoVinculado);
        r.SetCNFEnviado(true);
        // Saves the backup again after the mark is set, since the recovery reads that mark from
        // disk to choose between CNC and NCN.
        if (!r.ArqBackup().empty()) r.Conteudo().GravarBackup(r.ArqBackup());
        ApagarArquivoTEF(r.ArqRespPendente);
    }
}

}  // namespace quarv::tef
