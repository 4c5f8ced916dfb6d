// The approved payments of the open sale: registering them in the coupon,
// printing their receipts, confirming or undoing them.
#include <algorithm>

#include "payments/tef/TEFD.h"
#include "payments/tef/TEFDClass.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

const std::string PerguntaImpressao = "Erro na impressão.\r\nDeseja tentar novamente ?";

std::string Juntar(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "\r\n\r\n" + b;
}

}  // namespace

void TREZoTEFD::AgruparRespostasPendentes(TREZoTEFDArrayGrupoRespostasPendentes& Grupo) {
    Grupo.clear();
    for (int i = 0; i < pendentes_.Count(); ++i) {
        const TREZoTEFDResp& r = pendentes_.Objects(i);
        auto it = std::find_if(Grupo.begin(), Grupo.end(), [&](const TREZoTEFDGrupoRespostasPendentes& g) {
            return g.IndiceFPG_ECF == r.IndiceFPG_ECF() && g.OrdemPagamento == r.OrdemPagamento();
        });
        if (it == Grupo.end()) Grupo.push_back({r.IndiceFPG_ECF(), r.OrdemPagamento(), r.ValorTotal});
        else it->Total += r.ValorTotal;
    }
    std::stable_sort(Grupo.begin(), Grupo.end(),
                     [](const auto& a, const auto& b) { return a.OrdemPagamento < b.OrdemPagamento; });
}

void TREZoTEFD::FinalizarCupom(bool DesbloquearMouseTecladoNoTermino) {
    GravaLog(std::string("FinalizarCupom") + (DesbloquearMouseTecladoNoTermino ? ", DesbloquearMouseTecladoNoTermino" : ""));
    bool feito = false;
    while (!feito) {
        try {
            BloquearMouseTeclado(true);
            char real = EstadoECF();
            const bool simulado = real == 'N';
            char estado = simulado ? 'V' : real;
            // A host that never reaches "free" is not driven forever.
            for (int rodada = 0; real != 'L'; ++rodada) {
                if (rodada >= 12) throw EREZoTEFDECF("ECF não finalizou o cupom");
                bool terminou = false;
                auto fechar = [&] {
                    if (InfoECFAsDouble(ineSubTotal, -98787158) > 0) {
                        if (InfoECFAsDouble(ineTotalAPagar, 0) <= 0) {
                            terminou = true;
                            return;
                        }
                        ComandarECF(opeImprimePagamentos);
                        if (InfoECFAsDouble(ineSubTotal, -98787158) > 0) terminou = true;
                    } else {
                        ComandarECF(opeFechaCupom);
                    }
                };
                auto passo = [&](const auto& f) {
                    if (!simulado) return f();
                    try {
                        f();
                    } catch (const EREZoTEFErro&) {
                    }
                };
                switch (estado) {
                case 'O': throw EREZoTEFDECF("Erro ao obter Estado do ECF");
                case 'V': passo([&] { ECFSubtotaliza(pendentes_.TotalDesconto()); }); break;
                case 'P':
                    passo([&] {
                        if (!autoEfetuarPagamento_) {
                            TREZoTEFDArrayGrupoRespostasPendentes grupos;
                            AgruparRespostasPendentes(grupos);
                            int ordem = 0;
                            for (const auto& g : grupos) {
                                if (g.OrdemPagamento > 0) {
                                    ordem = g.OrdemPagamento;
                                    continue;
                                }
                                ++ordem;
                                if (InfoECFAsDouble(ineSubTotal, -98787158) > 0 && g.Total > 0)
                                    ECFPagamento(g.IndiceFPG_ECF, g.Total);
                                for (int i = 0; i < pendentes_.Count(); ++i) {
                                    TREZoTEFDResp& r = pendentes_.Objects(i);
                                    if (r.IndiceFPG_ECF() != g.IndiceFPG_ECF || r.OrdemPagamento() != 0) continue;
                                    if (CHQEmGerencial && r.Header == "CHQ") {
                                        r.SetOrdemPagamento(999);
                                        --ordem;
                                    } else {
                                        r.SetOrdemPagamento(ordem);
                                    }
                                }
                            }
                        }
                        fechar();
                    });
                    break;
                case 'N': fechar(); break;
                default: throw EREZoTEFDErro("ECF deve estar em Venda ou Pagamento");
                }
                if (terminou) break;
                real = EstadoECF();
                estado = simulado ? (estado == 'V' ? 'P' : estado == 'P' ? 'N' : 'V') : real;
            }
            feito = true;
        } catch (const EREZoTEFDECF&) {
            if (DoExibeMsg(opmYesNo, PerguntaImpressao) != TEFmrYes) {
                try {
                    ComandarECF(opeCancelaCupom);
                } catch (...) {
                }
                break;
            }
        }
    }
    if (feito && DesbloquearMouseTecladoNoTermino) BloquearMouseTeclado(false);
    if (!feito) CancelarTransacoesPendentes();
}

void TREZoTEFD::ImprimirResposta(TREZoTEFDResp& r, TREZoTEFDTipoRelatorio tipo, bool ultima, bool& aberto,
                                 const std::function<void()>& abrir, std::string& autenticacao) {
    if (!autenticacao.empty()) {
        DoExibeMsg(opmOK, "Favor anotar no verso do Cheque:\r\n" + autenticacao);
        autenticacao.clear();
    }
    SetGPAtual(r.TipoGP);
    int vias = tef_->NumVias();
    if (r.ImagemComprovante2aVia.empty()) vias = 1;
    if (r.ImagemComprovante1aVia.empty()) vias = 0;
    const rtl::TDateTime inicio = Agora();
    bool mensagens = false;
    if (vias == 0) {
        const std::string texto = Juntar(r.TextoEspecialOperador, r.TextoEspecialCliente);
        if (!texto.empty()) DoExibeMsg(opmOK, texto);
    } else {
        if (!r.TextoEspecialOperador.empty()) {
            DoExibeMsg(opmExibirMsgOperador, r.TextoEspecialOperador);
            mensagens = true;
        }
        if (!r.TextoEspecialCliente.empty()) {
            DoExibeMsg(opmExibirMsgCliente, r.TextoEspecialCliente);
            mensagens = true;
        }
    }
    for (int via = 1; via <= vias; ++via) {
        if (!aberto) {
            abrir();
            aberto = true;
        }
        ECFImprimeVia(tipo, via, TextoImagem(via == 1 ? r.ImagemComprovante1aVia : r.ImagemComprovante2aVia));
        if (!(ultima && via == vias)) {
            ComandarECF(opePulaLinhas);
            DoExibeMsg(opmDestaqueVia, rtl::Format("Destaque a %dª Via", {via}));
        }
    }
    if (mensagens) {
        AguardarTempoMinimoDeExibicao(inicio);
        DoExibeMsg(opmRemoverMsgOperador, "");
        DoExibeMsg(opmRemoverMsgCliente, "");
    }
    if (ExibirMsgAutenticacao && !r.Autenticacao.empty()) autenticacao = r.Autenticacao;
}

void TREZoTEFD::ImprimirTransacoesPendentes() {
    if (pendentes_.Count() == 0) return;
    GravaLog("ImprimirTransacoesPendentes");
    auto liberar = [this](bool finalizar) {
        const char estado = EstadoECF();
        if (estado == 'C') ComandarECF(opeFechaVinculado);
        else if (estado == 'G' || estado == 'R') ComandarECF(opeFechaGerencial);
        else if (finalizar && (estado == 'N' || estado == 'P' || estado == 'V')) FinalizarCupom(false);
        if (EstadoECF() != 'L') throw EREZoTEFDECF("ECF não está LIVRE");
    };
    liberar(true);
    if (pendentes_.Count() == 0) return;   // finishing the coupon failed and undid them
    if (ConfirmarAntesDosComprovantes) ConfirmarTransacoesPendentes(false);

    TREZoTEFDArrayGrupoRespostasPendentes grupos;
    AgruparRespostasPendentes(grupos);
    BloquearMouseTeclado(true);
    bool gerencial = false, impresso = false;
    std::string autenticacao;
    while (!impresso) {
        try {
            if (gerencial) {
                liberar(false);
                bool aberto = false;
                for (int i = 0; i < pendentes_.Count(); ++i)
                    ImprimirResposta(pendentes_.Objects(i), trGerencial, i == pendentes_.Count() - 1, aberto,
                                     [this] { ComandarECF(opeAbreGerencial); }, autenticacao);
                if (aberto) ComandarECF(opeFechaGerencial);
            } else {
                // The replies in the order they print: group by group.
                std::vector<std::pair<size_t, TREZoTEFDResp*>> ordem;
                for (size_t g = 0; g < grupos.size(); ++g)
                    for (int i = 0; i < pendentes_.Count(); ++i) {
                        TREZoTEFDResp& r = pendentes_.Objects(i);
                        if (r.IndiceFPG_ECF() == grupos[g].IndiceFPG_ECF &&
                            r.OrdemPagamento() == grupos[g].OrdemPagamento)
                            ordem.emplace_back(g, &r);
                    }
                bool relatorio = false;
                for (size_t g = 0; g < grupos.size(); ++g) {
                    if (grupos[g].OrdemPagamento > 998) relatorio = true;
                    bool aberto = false;
                    for (size_t k = 0; k < ordem.size(); ++k) {
                        if (ordem[k].first != g) continue;
                        TREZoTEFDResp& r = *ordem[k].second;
                        ImprimirResposta(
                            r, relatorio ? trGerencial : trVinculado, k == ordem.size() - 1, aberto,
                            [&] {
                                if (relatorio) ComandarECF(opeAbreGerencial);
                                else ECFAbreVinculado(r.DocumentoVinculado, grupos[g].IndiceFPG_ECF, grupos[g].Total);
                            },
                            autenticacao);
                    }
                    if (aberto) ComandarECF(relatorio ? opeFechaGerencial : opeFechaVinculado);
                }
            }
            impresso = true;
        } catch (const EREZoTEFDECF&) {
            if (DoExibeMsg(opmYesNo, PerguntaImpressao) != TEFmrYes) break;
            gerencial = true;
        }
    }

    if (ConfirmarAntesDosComprovantes) {
        ApagarRespostasPendentes();
    } else if (impresso) {
        ConfirmarTransacoesPendentes(true);
    } else {
        try {
            ComandarECF(opeCancelaCupom);
        } catch (...) {
        }
        CancelarTransacoesPendentes();
    }
    BloquearMouseTeclado(false);
    if (!autenticacao.empty()) DoExibeMsg(opmOK, "Favor anotar no verso do Cheque:\r\n" + autenticacao);
    pendentes_.Clear();
}

namespace {

// Runs `passo` on every pending reply, with its provider current, a few
// times when it fails: a reply refused again and again is left for the
// operator, its backup kept for the next start. The replies that never
// succeeded, with their last error.
std::vector<std::pair<TREZoTEFDResp*, std::string>> CadaPendente(TREZoTEFD& tef,
                                                                  const std::function<void(TREZoTEFDResp&)>& passo) {
    std::vector<std::pair<TREZoTEFDResp*, std::string>> falhas;
    TREZoTEFDRespostasPendentes& pendentes = tef.RespostasPendentes();
    for (int i = 0; i < pendentes.Count(); ++i) {
        TREZoTEFDResp& r = pendentes.Objects(i);
        std::string erro;
        bool feito = false;
        for (int tentativa = 0; tentativa < TentativasTEF && !feito; ++tentativa) {
            try {
                tef.SetGPAtual(r.TipoGP);
                passo(r);
                feito = true;
            } catch (const rtl::Exception& e) {
                erro = e.Message();
            }
        }
        if (!feito) falhas.emplace_back(&r, erro);
    }
    return falhas;
}

void ApagarArquivosDaResposta(TREZoTEFDResp& r) {
    TREZoTEFDClass::ApagarArquivoTEF(r.ArqRespPendente);
    TREZoTEFDClass::ApagarArquivoTEF(r.ArqBackup());
}

}  // namespace

void TREZoTEFD::ConfirmarTransacoesPendentes(bool ApagarRespostasPendentes) {
    GravaLog("ConfirmarTransacoesPendentes");
    std::string falhas;
    for (const auto& [r, erro] : CadaPendente(*this, [&](TREZoTEFDResp& r) {
             if (!r.CNFEnviado()) {
                 if (!TREZoTEFDClass::MarcarConfirmacaoEnviada(r.ArqBackup()))
                     GravaLog("ConfirmarTransacoesPendentes: backup não marcado antes da confirmação: " +
                                  r.ArqBackup());
                 tef_->CNF(r.Rede, r.NSU, r.Finalizacao, r.DocumentoVinculado);
                 r.SetCNFEnviado(true);
             }
             if (ApagarRespostasPendentes) ApagarArquivosDaResposta(r);
         })) {
        GravaLog("ConfirmarTransacoesPendentes: não resolvida: " + r->ArqBackup() + " - " + erro);
        falhas += "\r\n" + r->ArqBackup() + "\r\n" + erro;
    }
    if (OnDepoisConfirmarTransacoes && pendentes_.Count() > 0) OnDepoisConfirmarTransacoes(pendentes_);
    if (ApagarRespostasPendentes) pendentes_.Clear();
    if (!falhas.empty()) DoExibeMsg(opmOK, "Transação TEF não confirmada:" + falhas);
}

void TREZoTEFD::ApagarRespostasPendentes() {
    GravaLog("ApagarRespostasPendentes");
    std::string falhas;
    for (const auto& [r, erro] : CadaPendente(*this, ApagarArquivosDaResposta)) {
        GravaLog("ApagarRespostasPendentes: " + erro);
        falhas += "\r\n" + erro;
    }
    pendentes_.Clear();
    if (!falhas.empty()) DoExibeMsg(opmOK, "Arquivos de transações TEF não apagados:" + falhas);
}

void TREZoTEFD::CancelarTransacoesPendentes() {
    std::string erros;
    for (auto& p : provedores_) {
        if (!p->Habilitado) continue;
        try {
            p->CancelarTransacoesPendentesClass();
        } catch (const rtl::Exception& e) {
            erros += (erros.empty() ? "" : "\r\n\r\n") + e.Message();
        }
    }
    pendentes_.Clear();
    if (!erros.empty()) throw EREZoTEFDErro(erros);
}

}  // namespace quarv::tef
