// Cancellation of an NF-e or NFC-e by event, recorded on the note.
#include <algorithm>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/pcnConversao.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSet;

void TDMNotasFiscais::CancelarNotaEletronica() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty()) return;
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    if (modelo == "55" || modelo == "65") {
        CancelarNFe({}, true);
        return;
    }
    if (modelo == "3E") {
        CancelarNFSe();
        return;
    }
    throw rtl::Exception(
        "Esta não é uma Nota Fiscal Eletrônica. Cancele alterando o campo 'Situação ' para 'Cancelada'");
}

bool TDMNotasFiscais::EventoCancelamentoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

void TDMNotasFiscais::CancelarNFe(const std::string& Justificativa, bool MostrarResultado) {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || db::InEditModes(N.State())) return;
    std::string xml = GetXMLNota();
    if (xml.empty()) throw rtl::Exception("NF-e não foi gerada");
    if (rtl::Trim(N.FieldByName("NFE_CHAVE")->AsString()).empty() &&
        Confirmar("NF-e não processada. Não consta chave da NF-e\r\n\r\nDeseja fazer a consulta da situação da NF-e?")) {
        ConsultarNFe(true, true);
        xml = GetXMLNota();
    }
    const std::string modelo = N.FieldByName("MODELO")->AsString();
    TREZoNFe& comp = *FNFe;
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Geral().SetModeloDF(modelo == "65" ? moNFCe : moNFe);
    bool ok = false;
    const TpcnTipoEmissao tp =
        StrParaTipoEmissao(ok, std::to_string(std::max(1, N.FieldByName("NFE_TIPO_EMISSAO")->AsInteger())));
    if (ok) comp.Configuracoes().Geral().FormaEmissao = tp;
    if (!comp.NotasFiscais().LoadFromString(xml) || comp.NotasFiscais().Count() == 0)
        throw rtl::Exception("Erro ao carregar o XML da NF-e");

    std::string justificativa = Justificativa;
    if (justificativa.empty()) {
        if (!ui::InputQuery("Cancelamento de Nf-e", "Justificativa para o cancelamento:", justificativa)) return;
        if (!Confirmar(rtl::Format("Você informou a justificativa: %s\r\n\r\nConfirma o cancelamento da NF-e?",
                                   {justificativa}),
                       true))
            return;
    }

    // The key of the note on file, else the loaded document's.
    std::string chave = rtl::Trim(N.FieldByName("NFE_CHAVE")->AsString());
    if (chave.empty()) chave = comp.NotasFiscais()[0].NumID();
    const int id = GetIDNotaFiscal();
    TEventoNFe& ev = comp.EventoNFe();
    ev.Evento.Clear();
    TInfEvento& inf = ev.Evento.New().InfEvento;
    inf.chNFe = chave;
    inf.SetcOrgao(std::stoi(chave.substr(0, 2)));
    inf.dhEvento = AgoraParaOrgao(inf.cOrgao());
    inf.tpEvento = StrParaTipoEventoNFe(ok, "110111");
    inf.versaoEvento = "1.00";
    inf.detEvento.xJust = justificativa;
    comp.EnviarEvento(static_cast<int64_t>(id) * 100);

    const TRetornoEvento r = RetornoPrimeiroEvento();
    if (MostrarResultado)
        ui::MessageDlg(rtl::Format("Resultado do processamento do evento obtido:\r\n\r\n%d - %s\r\nNúmero do protocolo: %s",
                                   {r.cStat, r.xMotivo, r.nProt}),
                       ui::mtInformation, ui::mbOK);
    // 135 and 136 register the cancellation; 155 registers it out of time,
    // and the note is cancelled all the same.
    if (!EventoCancelamentoRegistrado(r.cStat)) return;
    // The questions about the counter sale come before the transaction that
    // records the cancellation and changes the sale together.
    TVinculoVendaPDV venda = TVinculoVendaPDV::Nenhum;
    if (modelo == "65") {
        try {
            venda = DecidirVinculoVendaPDV();
        } catch (const std::exception& e) {
            FSupervisor = 0;
            InformarErroVinculoVendaPDV(TextoErroVinculo(e), RecusaDoErro(e));
        }
    }
    registrarCancelamento(r, chave, justificativa, venda);
}

void TDMNotasFiscais::registrarCancelamento(const TRetornoEvento& r, const std::string& Chave,
                                            const std::string& Justificativa, TVinculoVendaPDV VendaPDV) {
    const int id = GetIDNotaFiscal();
    std::string erroVenda;
    bool recusaVenda = false;
    struct TLimparSupervisor {
        int& s;
        ~TLimparSupervisor() { s = 0; }
    } limpar{FSupervisor};
    try {
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            db::TIBTransaction& tr = *q.Transaction();
            const int xmlId = TDMRepositorioXML::GravarXML(r.XML, tr);
            if (AntesDeRegistrarCancelamento) AntesDeRegistrarCancelamento();
            q.SQL().SetText("update NOTASFISCAIS set SITUACAO = :SITUACAO, NFE_PROTOCOLO_CANCELAMENTO = :PROTOCOLO, "
                            "NFE_DATAHORA_CANCELAMENTO = :DATAHORA, NFE_CANCELAMENTO_XML_ID = :XML_ID "
                            "where ID_NOTAFISCAL = :ID_NOTAFISCAL");
            q.ParamByName("SITUACAO")->SetAsInteger(1);
            q.ParamByName("PROTOCOLO")->SetAsString(r.nProt);
            if (r.dhRegEvento > 0) q.ParamByName("DATAHORA")->SetAsDateTime(r.dhRegEvento);
            else q.ParamByName("DATAHORA")->Clear();
            q.ParamByName("XML_ID")->SetAsInteger(xmlId);
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
            q.ExecQuery();
            q.Close();
            GravarLogTabela('A', "NOTASFISCAIS", rtl::Variant(id), "Cancelamento da NF-e: " + Justificativa, &tr);
            // The sale's change commits with the cancellation; when it fails
            // alone, it is undone and the cancellation is recorded all the
            // same (the authority registered it).
            if (VendaPDV != TVinculoVendaPDV::Nenhum) {
                db::TIBSQL sp(FBancoDados, &tr);
                sp.SQL().SetText("savepoint VINCULO_VENDA_PDV");
                sp.ExecQuery();
                try {
                    AplicarVinculoVendaPDV(VendaPDV, tr);
                } catch (const std::exception& e) {
                    erroVenda = TextoErroVinculo(e);
                    recusaVenda = RecusaDoErro(e);
                    sp.SQL().SetText("rollback to savepoint VINCULO_VENDA_PDV");
                    sp.ExecQuery();
                }
            }
            return 0;
        });
    } catch (const std::exception& e) {
        // Registered at the authority: the event's XML must outlive the
        // failed update.
        const std::string arquivo = guardarXMLEvento("110111" + Chave + "01", r.XML);
        throw rtl::Exception(rtl::Format("Erro ao gravar o cancelamento da NF-e: %s\r\n\r\nO evento foi registrado na "
                                         "SEFAZ; o XML do evento foi salvo em %s",
                                         {std::string(e.what()), arquivo}));
    }
    if (!erroVenda.empty()) InformarErroVinculoVendaPDV(erroVenda, recusaVenda);
    TabelaPrincipal.RefreshRecord();
}

TResultadoLote TDMNotasFiscais::CancelarNFCesPendentes() {
    TDataSet& N = TabelaPrincipal;
    if (db::InEditModes(N.State())) throw rtl::Exception("Operação não permitida. Dados em edição");
    struct TLiberar {
        TFProgresso* p;
        ~TLiberar() { ui::Free(p); }
    } progresso{TFProgresso::Inicializar("Cancelando NFC-e's pendentes de cancelamento", 0, true)};
    FFiltro.Clear();
    for (const char* l : {"NOTASFISCAIS.MODELO = '65'", "and NOTASFISCAIS.SITUACAO = 6",
                          "and NOTASFISCAIS.NFE_PROTOCOLO_AUTORIZACAO is null"})
        FFiltro.Add(l);
    AplicarFiltro();
    if (!N.Active()) N.Open();
    N.Last();
    const int notas = N.RecordCount();
    progresso.p->SetMaxValue(notas);
    progresso.p->SetProgresso(0);

    // The numbers the authority does not know, by series and year of issue.
    struct TListaInutilizarRec {
        std::string Modelo, Serie;
        int Ano = 0;
        TListaInutilizarArray Numeros;
    };
    std::vector<TListaInutilizarRec> listas;
    TResultadoLote r;
    int canceladas = 0, inutilizadas = 0;
    auto status = [&](const std::string& s) {
        progresso.p->SetStatus(s);
        r.Mensagens.push_back(s);
    };
    std::string serie, numero;
    for (N.First(); !N.Eof();) {
        const db::TBookmark atual = N.GetBookmark();
        serie = N.FieldByName("SERIE")->AsString();
        numero = N.FieldByName("NUMERO")->AsString();
        try {
            const int cStat = ConsultarNFe(false, true);
            if (N.BookmarkValid(atual)) N.GotoBookmark(atual);
            if (cStat == 100 || cStat == 150) {
                CancelarNFe("Cancelamento automático de NFCe com falha de conexão na transmissão", false);
                if (N.BookmarkValid(atual)) N.GotoBookmark(atual);
                const std::string protocolo = rtl::Trim(N.FieldByName("NFE_PROTOCOLO_CANCELAMENTO")->AsString());
                if (protocolo.empty()) throw rtl::Exception("Cancelamento não registrado pela SEFAZ");
                status(rtl::Format("Série: %s Número: %s : Protocolo de cancelamento: %s", {serie, numero, protocolo}));
                ++canceladas;
            } else if (cStat == 217) {
                status(rtl::Format("Série: %s Número: %s : Incluindo numeração a inutilizar", {serie, numero}));
                const int ano = rtl::YearOf(N.FieldByName("DATAEMISSAO")->AsDateTime());
                const std::string modelo = N.FieldByName("MODELO")->AsString();
                auto l = std::find_if(listas.begin(), listas.end(), [&](const TListaInutilizarRec& x) {
                    return x.Modelo == modelo && x.Serie == serie && x.Ano == ano;
                });
                if (l == listas.end()) l = listas.insert(listas.end(), {modelo, serie, ano, {}});
                l->Numeros.push_back({N.FieldByName("NUMERO")->AsInteger(), {}});
            } else {
                status(rtl::Format("Série: %s Número: %s : Retorno %d", {serie, numero, cStat}));
            }
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("%s : [%s-%s] : %s", {"CancelarNFCesPendentes", serie, numero, std::string(e.what())}));
            status(rtl::Format("Série: %s Número: %s : Erro no cancelamento da NFC-e pendente", {serie, numero}));
            ++r.Erros;
        }
        if (N.BookmarkValid(atual)) N.GotoBookmark(atual);
        try {
            progresso.p->IncProgresso();
            progresso.p->SetProgresso(progresso.p->Progresso());
        } catch (const EProcessoInterrompido&) {
            // The numbers collected so far are voided all the same.
            r.Interrompido = true;
            break;
        }
        N.Next();
    }

    progresso.p->SetParar(false);
    progresso.p->SetMaxValue(static_cast<int>(listas.size()));
    progresso.p->SetProgresso(0);
    for (TListaInutilizarRec& l : listas) {
        status(rtl::Format("Ano: %d Série: %s : Inutilizando numerações de NFCes", {l.Ano, l.Serie}));
        try {
            // The voiding takes its numbers in ascending order.
            std::sort(l.Numeros.begin(), l.Numeros.end(),
                      [](const TListaInutilizar& a, const TListaInutilizar& b) { return a.Numero < b.Numero; });
            int ok = 0, falhas = 0;
            InutilizarNumeros(l.Numeros, l.Ano, false, false, ok, falhas,
                              "Inutilização automática de NFCe marcada para cancelamento por erro de conexão na "
                              "transmissão",
                              l.Serie, "65");
            inutilizadas += ok;
            r.Erros += falhas;
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("%s : [%d-%s] : %s",
                                         {"CancelarNFCesPendentes:Inutilizacao", l.Ano, l.Serie, std::string(e.what())}));
            status(rtl::Format("Série: %s Número: %s : Erro no cancelamento da NFC-e pendente", {l.Serie, numero}));
            ++r.Erros;
        }
        progresso.p->IncProgresso();
    }
    ui::Free(progresso.p);
    progresso.p = nullptr;
    r.Autorizadas = canceladas;
    if (notas > 0)
        ui::MessageDlg(rtl::Format("Cancelamento de NFC-e's pendentes concluído.\r\n\r\n%d notas canceladas\r\n%d "
                                   "notas inutilizadas\r\n%d notas com erro no cancelamento/inutilização",
                                   {canceladas, inutilizadas, r.Erros}),
                       ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg("Nenhuma NF-e a cancelar encontrada", ui::mtInformation, ui::mbOK);
    return r;
}

}  // namespace quarv
