/*
 * Loads a stored invoice XML into one NFE component and prints, previews, e-mails or writes it as
 * PDF. CarregarNota fills the component, LerEstado reads the invoice's row, ImpressaoDoModelo
 * attaches the printout for the document model and AplicarProtocolo sets protocol and cancellation
 * mark. The order matters: the last two look at the note already loaded. Component and printouts
 * are shared by all calls, so guards put back borrowed folders, flags and the current printout on
 * exit. Settings are applied at construction, and some are read again for each print.
 */
#include "fiscal/printouts/ImpressaoDANFEDados.h"

#include <memory>

#include "common/mailmerge/MalaDireta.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/printouts/ImpressaoComum.h"
#include "platform/db/IBQuery.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

// A query on a transaction of its own, its parameters bound by name.
class TConsulta {
public:
    TConsulta(db::TIBDatabase* bd, const std::string& sql) {
        CriarTransacaoBD(q_, bd);
        q_.SQL().SetText(sql);
    }
    // Returns the object itself so that bindings chain. The SQL is already set by the constructor,
    // so the names can be resolved; bind all of them before Abrir.
    TConsulta& Param(const char* nome, int v) {
        q_.ParamByName(nome)->SetAsInteger(v);
        return *this;
    }
    // The query returned belongs to this object, so the TConsulta has to stay alive while the
    // fields are read. Callers therefore keep it in a named local rather than a temporary.
    db::TIBQuery& Abrir() {
        q_.Open();
        return q_;
    }

private:
    db::TIBQuery q_;
};

// An invoice without REPOSITORIO_ID makes the subquery null, which matches no row; CarregarNota
// then finds Eof and returns false.
const char* const kSqlXml =
    "select ARQUIVO_XML\n"
    "from REPOSITORIO_XML\n"
    "where ID = (\n"
    "  select REPOSITORIO_ID\n"
    "  from NOTASFISCAIS\n"
    "  where ID_NOTAFISCAL = :ID_NOTAFISCAL\n"
    ")";

// Ends before the from clause so that LerEstado can append the payment columns. The sum is null
// when no cash sale is linked to the invoice, and LerEstado turns that into zero.
const char* const kSqlEstado =
    "select n.NFE_PROTOCOLO_AUTORIZACAO, n.NFE_DATAHORA_AUTORIZACAO, n.SITUACAO, n.NFE_PROTOCOLO_CANCELAMENTO,\n"
    "  n.NFE_PROTOCOLO_EPEC,\n"
    "  (select cast(sum(vv.VALOR_TROCO) as DM_MOEDA)\n"
    "   from VENDA_AVISTA vv\n"
    "   join VENDAS_NOTASFISCAIS vn on vn.NUMERO = vv.NUMERO\n"
    "   where vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL) VALOR_TROCO";

// Starts with a comma because it continues the column list of kSqlEstado. Each column packs its
// payments into one text such as "Dinheiro|50.00;Cheque|25.00", which PagamentosNFCe splits again;
// the separators here and there must stay the same.
const char* const kSqlPagamentos =
    ",\n  (select LIST(fp.DESCRICAO || '|' || vv.VALOR_RECEBIDO, ';')\n"
    "   from VENDA_AVISTA vv\n"
    "   join VENDAS_NOTASFISCAIS vn on vn.NUMERO = vv.NUMERO\n"
    "   join FORMA_PAGAMENTO fp on fp.CODIGO = vv.FORMA_PAGAMENTO\n"
    "   where vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL) FP_VISTA,\n"
    "  (select list(fp.DESCRICAO || '|' || p.VALOR, ';')\n"
    "   from PCVENDA p\n"
    "   join VENDAS_NOTASFISCAIS vn on vn.NUMERO = p.NUMERO\n"
    "   join FORMA_PAGAMENTO fp on fp.CODIGO = p.FORMA_PAGAMENTO\n"
    "   where vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL) FP_PRAZO";

}  // namespace

// What the invoice's row says beyond its XML. A dataHora of 0 means no authorisation time, and the
// two payment texts stay empty unless LerEstado was asked for them.
struct TImpressaoDANFE::TEstado {
    bool achou = false;
    int situacao = 0;
    std::string autorizacao, cancelamento, epec;
    rtl::TDateTime dataHora = 0;
    rtl::Currency troco;
    std::string fpVista, fpPrazo;
};

// A module given its own database reads that database's parameters; one built without a database
// shares the process-wide object.
TParametros& TImpressaoDANFE::P() { return FParametros ? *FParametros : Parametros(); }

// FParametros has to exist before the rest of the body, because P() is already used for the
// printer and again inside CarregarConfiguracoes.
TImpressaoDANFE::TImpressaoDANFE(db::TIBDatabase* banco) : FBanco(banco) {
    if (banco) FParametros = std::make_unique<TParametros>(banco);
    NFE.SetMAIL(&Mail);
    auto modelo = [this](const char* chave, const char* padrao) {
        return CaminhoLocal(ExpandirCaminho(LerTextoConfiguracao(chave, padrao, FBanco)));
    };
    DANFE_FR.SetFastFile(modelo("danfe.path_fr3", "{app}\\Report\\DANFE.fr3"));
    DANFE_FR.SetFastFileEvento(modelo("danfe.path_evento_fr3", "{app}\\Report\\EVENTOS.fr3"));
    DANFE_FR.SetTipoDANFE(tiRetrato);
    DANFE_FR.DetVeiculos.clear();
    DANFE_FR.DetMedicamentos.clear();
    DANFE_FR.DetArmamentos.clear();
    DANFE_FR.DetCombustiveis.clear();
    int perc = LerConfiguracaoInt("danfe.tributos_percentual", 1, true, FBanco);
    // 0 selects the products' value and 2 the custom percentage; any other number, the default 1
    // included, selects the invoice total.
    DANFE_FR.SetTributosPercentual(perc == 0 ? ptValorProdutos : perc == 2 ? ptPersonalizado : ptValorNF);
    DANFE_FR.SetTributosPercentualPersonalizado(0);
    DANFCE_FR.SetFastFile(modelo("danfce.path_fr3", "{app}\\Report\\DANFeNFCe.fr3"));
    DANFCE_FR.SetFastFileEvento(modelo("danfce.path_evento_fr3", "{app}\\Report\\EventosNFCe.fr3"));
    DANFCE_FR.SetTipoDANFE(tiNFCe);
    DANFCE_FR.ViaConsumidor = true;
    // The printer set-up is offered only when no graphic printer is configured.
    DANFCE_FR.MostraSetup = P().GetINF_ImpressoraGrafico().empty();
    // The member's current text is passed as the default, so a missing setting leaves it as it
    // was. The same holds for CreditoSistema.
    PortalNacionalNFe = LerTextoConfiguracao("danfe.portal_nacional", PortalNacionalNFe.c_str(), FBanco);
    CreditoSistema = LerTextoConfiguracao("danfe.credito_sistema", CreditoSistema.c_str(), FBanco);
    CarregarConfiguracoes();
}

// Both printouts hold a pointer to NFE; detaching them first keeps either from reaching it while
// the members are being destroyed.
TImpressaoDANFE::~TImpressaoDANFE() {
    DANFE_FR.SetREZoNFe(nullptr);
    DANFCE_FR.SetREZoNFe(nullptr);
}

// Copies the settings into NFE and both printouts. Values come through P() and FBanco, so a module
// on its own database takes them from there and not from the main connection.
void TImpressaoDANFE::CarregarConfiguracoes() {
    TParametros& p = P();
    auto& geral = NFE.Configuracoes().Geral();
    geral.SetCSC(p.GetNFCeCSC());
    geral.SetIdCSC(p.GetNFCeIdCSC());
    NFE.Configuracoes().Certificados().SetNumeroSerie(p.GetNumeroSerieCertificado());
    auto& ws = NFE.Configuracoes().WebServices();
    ws.Ambiente = taProducao;
    ws.SetUF(p.GetUFWS());
    ws.QuebradeLinha = LerTextoConfiguracao("nfe.caractere_quebra_linha", ";", FBanco);

    // Builds the setting names from the prefix: "danfe" reads "danfe.margem_superior" and so on,
    // "danfce" its own four. A margin not configured is 0.
    auto margens = [&](TREZoDFeDANFeReport& d, const char* prefixo) {
        std::string s(prefixo);
        d.MargemSuperior = LerConfiguracaoInt(s + ".margem_superior", 0, true, FBanco);
        d.MargemInferior = LerConfiguracaoInt(s + ".margem_inferior", 0, true, FBanco);
        d.MargemEsquerda = LerConfiguracaoInt(s + ".margem_esquerda", 0, true, FBanco);
        d.MargemDireita = LerConfiguracaoInt(s + ".margem_direita", 0, true, FBanco);
    };
    margens(DANFE_FR, "danfe");
    margens(DANFCE_FR, "danfce");

    // 0 prints the commercial unit, 1 the taxable one, and any other number, the default 2
    // included, prints both.
    int unidade = LerConfiguracaoInt("nfe.imprimir_unidade_tributavel", 2, true, FBanco);
    DANFE_FR.ImprimeValor = unidade == 0 ? iuComercial : unidade == 1 ? iuTributavel : iuComercialETributavel;
    // 1 puts payments in the additional data, 2 in a box of their own; any other number, the
    // default 0 included, prints none.
    int pag = LerConfiguracaoInt("nfe.imprimir_pagamentos", 0, true, FBanco);
    DANFE_FR.ExibeCampoDePagamento = pag == 1 ? eipAdicionais : pag == 2 ? eipQuadro : eipNunca;
    DANFE_FR.ExibeCampoFatura = LerConfiguracaoBool("nfe.imprimir_fatura", true, true, FBanco);
    DANFE_FR.OtimizaImpressaoPdf() = LerConfiguracaoBool("danfe.otimizar_pdf", true, true, FBanco);
    DANFE_FR.IncorporarFontesPdf() = LerConfiguracaoBool("danfe.incorporar_fontes_pdf", true, true, FBanco);
    DANFE_FR.IncorporarBackgroundPdf() = LerConfiguracaoBool("danfe.incorporar_background_pdf", true, true, FBanco);
    // Makes DANFE_FR the current printout, the one NFE.DANFE() returns until another is attached.
    DANFE_FR.SetREZoNFe(&NFE);

    // Read once, outside the loop, so that both printouts get the same values.
    const std::string logo = p.GetPathLogomarca();
    const bool mostrarSistema = LerConfiguracaoBool("nfce.mostrar_sistema", true, true, FBanco);
    const int formato = LerConfiguracaoInt("nfe.formato_casas_decimais", 0, true, FBanco);
    const std::string mascaraQ = LerTextoConfiguracao("nfe.mascara.qCom", ",0.###", FBanco);
    const std::string mascaraV = LerTextoConfiguracao("nfe.mascara.vUnCom", ",0.00##", FBanco);
    const std::string itens = LerTextoConfiguracao("nfce.imprimir_itens", "1", FBanco);
    const std::string descAcresc = LerTextoConfiguracao("nfce.desconto_acrescimo_item", "0", FBanco);
    for (TREZoDFeDANFeReport* d : {static_cast<TREZoDFeDANFeReport*>(&DANFE_FR), static_cast<TREZoDFeDANFeReport*>(&DANFCE_FR)}) {
        // An empty setting is assigned as well and so clears the logo. A configured file that does
        // not exist gives a warning and leaves the printout's previous logo in place.
        if (logo.empty() || rtl::FileExists(CaminhoLocal(logo))) d->Logo = CaminhoLocal(logo);
        else ui::MessageDlg(rtl::Format("Arquivo '%s' não encontrado.", {logo}), ui::mtWarning, ui::mbOK);
        d->ExpandeLogoMarca = p.GetExpandirLogomarca();
        d->SetPathPDF(CaminhoLocal(ExpandirCaminho(p.GetPathPDF())));
        // Only 1 makes the two masks count; any other number uses the configured numbers of
        // decimal places.
        d->CasasDecimais.Formato = formato == 1 ? tdetMascara : tdetInteger;
        d->CasasDecimais.SetqCom(p.GetCasasDecimaisQtdNFE());
        d->CasasDecimais.MaskqCom = mascaraQ;
        d->CasasDecimais.SetvUnCom(p.GetCasasDecimaisVlUnNFE());
        d->CasasDecimais.MaskvUnCom = mascaraV;
        d->Impressora = p.GetINF_ImpressoraGrafico();
    }
    // Any number but zero switches the option on. Text that is not a number falls back to the
    // default, so items are printed and, on the next line, the item discount is not.
    DANFCE_FR.ImprimeItens = rtl::StrToIntDef(itens, 1) != 0;
    DANFCE_FR.ImprimeDescAcrescItem = rtl::StrToIntDef(descAcresc, 0) != 0;
    DANFCE_FR.ImprimeQRCodeLateral = p.GetQrCodeLateral();
    if (!mostrarSistema) DANFCE_FR.Sistema = " ";
    FSalvarPDF = p.GetSalvarPDFNFe();
}

// Returns false for a missing row, a null or a blank XML before NFE is touched, so the previous
// note is still loaded then. Callers must stop on false or they would print that other invoice.
bool TImpressaoDANFE::CarregarNota(int IDNotaFiscal) {
    TConsulta c(FBanco, kSqlXml);
    db::TIBQuery& q = c.Param("ID_NOTAFISCAL", IDNotaFiscal).Abrir();
    if (q.Eof() || q.Fields()[0]->IsNull()) return false;
    const std::string texto = xml::TextoXmlEmUtf8(q.Fields()[0]->AsString());
    if (rtl::Trim(texto).empty()) return false;
    // The other methods take the note at index 0, so the list is emptied before the new one is
    // loaded.
    NFE.NotasFiscais().Clear();
    NFE.NotasFiscais().LoadFromString(texto);
    return NFE.NotasFiscais().Count() > 0;
}

// The payment lists cost extra subqueries and are only added on request. A missing invoice returns
// the defaults of TEstado.
TImpressaoDANFE::TEstado TImpressaoDANFE::LerEstado(int IDNotaFiscal, bool pagamentos) {
    std::string sql = std::string(kSqlEstado) + (pagamentos ? kSqlPagamentos : "") +
                      "\nfrom NOTASFISCAIS n\nwhere n.ID_NOTAFISCAL = :ID_NOTAFISCAL";
    TConsulta c(FBanco, sql);
    db::TIBQuery& q = c.Param("ID_NOTAFISCAL", IDNotaFiscal).Abrir();
    TEstado e;
    if (q.Eof()) return e;
    e.achou = true;
    // Null columns become empty text, which AplicarProtocolo treats as no protocol.
    auto txt = [&](const char* f) { return q.FieldByName(f)->IsNull() ? std::string() : q.FieldByName(f)->AsString(); };
    e.autorizacao = txt("NFE_PROTOCOLO_AUTORIZACAO");
    e.dataHora = q.FieldByName("NFE_DATAHORA_AUTORIZACAO")->IsNull() ? 0 : q.FieldByName("NFE_DATAHORA_AUTORIZACAO")->AsDateTime();
    e.situacao = q.FieldByName("SITUACAO")->AsInteger();
    e.cancelamento = txt("NFE_PROTOCOLO_CANCELAMENTO");
    e.epec = txt("NFE_PROTOCOLO_EPEC");
    e.troco = q.FieldByName("VALOR_TROCO")->IsNull() ? rtl::Currency() : q.FieldByName("VALOR_TROCO")->AsCurrency();
    // These two columns exist in the result only when the payment part was added to the SQL, so
    // they may not be looked up otherwise.
    if (pagamentos) {
        e.fpVista = txt("FP_VISTA");
        e.fpPrazo = txt("FP_PRAZO");
    }
    return e;
}

// Situation 0 prints the authorisation protocol and time, 1 marks the printout as cancelled and
// prints the cancellation protocol. Any other situation prints the EPEC protocol if the loaded
// note was issued that way, else nothing. The note must already be in NFE for that last case.
void TImpressaoDANFE::AplicarProtocolo(TREZoDFeDANFeReport& d, int situacao, const std::string& autorizacao,
                                        rtl::TDateTime dataHora, const std::string& cancelamento,
                                        const std::string& epec) {
    // The printout is reused from call to call, so the mark of an earlier cancelled invoice has to
    // be taken off first.
    d.Cancelada = false;
    if (situacao == 0) {
        std::string p = rtl::Trim(autorizacao);
        std::string quando = dataHora == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora);
        // Protocol 935240000000333 on 5 March 2024 at nine gives "935240000000333 - 05/03/2024
        // 09:00:00". With only one of the two present, that one is printed without the dash.
        d.Protocolo = p.empty() ? quando : quando.empty() ? p : p + " - " + quando;
    } else if (situacao == 1) {
        d.Cancelada = true;
        d.Protocolo = cancelamento;
    } else {
        // The count is tested first because the list may be empty. Assigning empty text in the
        // other cases removes the protocol of the invoice printed before.
        bool dpec = NFE.NotasFiscais().Count() > 0 && NFE.NotasFiscais()[0].NFe().Ide.tpEmis == teDPEC;
        d.Protocolo = dpec ? epec : std::string();
    }
}

// Model 65 is the NFC-e; any other model, or no note at all, gets DANFE_FR. Attaching the printout
// makes it the current one that NFE prints with, which is why callers remember NFE.DANFE()
// beforehand.
TREZoDFeDANFeReport& TImpressaoDANFE::ImpressaoDoModelo() {
    bool nfce = NFE.NotasFiscais().Count() > 0 && NFE.NotasFiscais()[0].NFe().Ide.modelo == 65;
    TREZoDFeDANFeReport& d = nfce ? static_cast<TREZoDFeDANFeReport&>(DANFCE_FR) : DANFE_FR;
    d.SetREZoNFe(&NFE);
    return d;
}

// Read again for each NFC-e print, so a setting changed since construction takes effect without
// rebuilding the module.
void TImpressaoDANFE::OpcoesNFCe() {
    DANFCE_FR.ImprimeItens = rtl::StrToIntDef(LerTextoConfiguracao("nfce.imprimir_itens", "1", FBanco), 1) != 0;
    DANFCE_FR.ImprimeDescAcrescItem =
        rtl::StrToIntDef(LerTextoConfiguracao("nfce.desconto_acrescimo_item", "0", FBanco), 0) != 0;
    DANFCE_FR.ImprimeQRCodeLateral = P().GetQrCodeLateral();
    if (!LerConfiguracaoBool("nfce.mostrar_sistema", true, true, FBanco)) DANFCE_FR.Sistema = " ";
}

// The sale's payment lines ("description|value", the value rewritten as
// ",0.00") when "nfce.mostrar_formas_pagamento" is on, and the change in
// large characters when "nfce.troco_expandido" is "1", on either NFC-e
// printout.
void TImpressaoDANFE::PagamentosNFCe(TREZoNFeDANFCEClass& d, const TEstado& e) {
    // Emptied even when the setting is off, or the lines of the previous receipt would be printed
    // again.
    d.FormasPagamento.Clear();
    if (LerConfiguracaoBool("nfce.mostrar_formas_pagamento", false, true, FBanco)) {
        std::string todas = e.fpVista;
        // Cash payments come first, then the instalments; the separator goes in only when both
        // texts have content, so no empty line arises between them.
        if (!e.fpPrazo.empty()) todas += (todas.empty() ? "" : ";") + e.fpPrazo;
        for (const std::string& linha : rtl::SplitString(todas, ";")) {
            if (linha.empty()) continue;
            // The last bar is taken, so a description may itself contain one.
            size_t bar = linha.rfind('|');
            std::string valor = bar == std::string::npos ? std::string() : linha.substr(bar + 1);
            double v = 0;   // the database writes "." as the decimal point
            if (!rtl::TryTextToNumber(valor, v)) v = 0;
            // The text up to and including the bar is kept: "Dinheiro|50.5" keeps "Dinheiro|" and
            // has 50.5 written with two decimals. A value that is not a number is printed as zero.
            d.FormasPagamento.Add(linha.substr(0, bar + 1) + rtl::FormatFloat(",0.00", v));
        }
    }
    d.TrocoExpandido = LerTextoConfiguracao("nfce.troco_expandido", "0", FBanco) == "1";
}

// An NFC-e goes to DANFCEImpressora when one is set and no preview is asked for; everything else
// goes through the graphic printouts. An invoice without stored XML ends the call without a
// message.
void TImpressaoDANFE::Imprimir(int IDNotaFiscal, bool MostrarPreview) {
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    // Runs on every way out, early returns included, and makes the printout that was current
    // before the call current again.
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    if (!CarregarNota(IDNotaFiscal)) return;
    TEstado e = LerEstado(IDNotaFiscal, true);
    // Refers into NFE's list, so it is valid only as long as nothing clears or reloads the notes.
    const TNFe& nota = NFE.NotasFiscais()[0].NFe();
    if (nota.Ide.modelo == 65 && DANFCEImpressora && !MostrarPreview) {
        // The point of sale's receipt printer.
        TREZoNFeDANFCEClass& rp = *DANFCEImpressora;
        // Makes the receipt printer's printout the current one, so the Imprimir call below goes to
        // it.
        rp.SetREZoNFe(&NFE);
        rp.Cancelada = false;
        AplicarProtocolo(rp, e.situacao, e.autorizacao, e.dataHora, e.cancelamento, e.epec);
        rp.vTroco = e.troco;
        PagamentosNFCe(rp, e);
        rp.ViaConsumidor = true;
        NFE.NotasFiscais().Imprimir();
        // A note issued in offline contingency is printed twice, first as the consumer's copy and
        // then with ViaConsumidor off. The guard turns the flag on again even if the second print
        // throws.
        if (nota.Ide.tpEmis == teOffLine) {
            rp.ViaConsumidor = false;
            TRestaurar via([&] { rp.ViaConsumidor = true; });
            NFE.NotasFiscais().Imprimir();
        }
        return;
    }
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    if (nota.Ide.modelo == 65) {
        TParametros& p = P();
        // The printer is read again for each print, and the set-up is shown only when none is
        // configured.
        DANFCE_FR.Impressora = p.GetINF_ImpressoraGrafico();
        DANFCE_FR.MostraSetup = DANFCE_FR.Impressora.empty();
        DANFCE_FR.ImprimeLogoLateral = p.GetLogoLateral();
        PagamentosNFCe(DANFCE_FR, e);
        // The receipt printer comes with the point-of-sale device layer: a
        // station set to print there gets the warning and the graphic DANFCE.
        if (p.GetINF_EmitirNFCe() && p.GetINF_Modelo() < 14)
            ui::MessageDlg("Não foi possível conectar à impressora não fiscal na porta " +
                               rtl::QuotedStr(p.GetPortaINFPosPrinter()) + "\rVerifique as configurações",
                           ui::mtWarning, ui::mbOK);
    }
    d.Cancelada = false;
    // Only the NFC-e has these options; they must be in place before anything is printed below.
    if (nota.Ide.modelo == 65) OpcoesNFCe();
    AplicarProtocolo(d, e.situacao, e.autorizacao, e.dataHora, e.cancelamento, e.epec);
    const bool preview = DANFE_FR.MostraPreview, setup = DANFE_FR.MostraSetup;
    TRestaurar r2([&] {
        DANFE_FR.MostraPreview = preview;
        DANFE_FR.MostraSetup = setup;
    });
    // The NFC-e keeps the MostraSetup chosen above from its printer, while the DANFE shows the
    // set-up whatever its printer is.
    if (nota.Ide.modelo == 65) {
        DANFCE_FR.vTroco = e.troco;
        DANFCE_FR.MostraPreview = MostrarPreview;
    } else {
        DANFE_FR.MostraPreview = MostrarPreview;
        DANFE_FR.MostraSetup = true;
    }
    // The PDF copy is written only for the DANFE; an NFC-e is printed without one even when
    // FSalvarPDF is on.
    if (FSalvarPDF && &d == &DANFE_FR) NFE.NotasFiscais().ImprimirPDF();
    NFE.NotasFiscais().Imprimir();
    if (nota.Ide.modelo == 65 && nota.Ide.tpEmis == teOffLine) {
        // The second copy of an offline NFC-e, printed with the same protocol, change and payment
        // lines as the first.
        DANFCE_FR.ViaConsumidor = false;
        TRestaurar via([&] { DANFCE_FR.ViaConsumidor = true; });
        NFE.NotasFiscais().Imprimir();
    }
}

void TImpressaoDANFE::Visualizar(int IDNotaFiscal) {
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    if (!CarregarNota(IDNotaFiscal)) return;
    TEstado e = LerEstado(IDNotaFiscal, false);
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    AplicarProtocolo(d, e.situacao, e.autorizacao, e.dataHora, e.cancelamento, e.epec);
    // Taken from the printout just chosen, so this has to follow ImpressaoDoModelo; the guard then
    // puts the flags back on that same object.
    const bool setup = d.MostraSetup, preview = d.MostraPreview;
    TRestaurar r2([&] {
        d.MostraSetup = setup;
        d.MostraPreview = preview;
    });
    d.MostraSetup = true;
    if (&d == &DANFCE_FR) DANFCE_FR.vTroco = e.troco;
    d.MostraPreview = true;
    NFE.NotasFiscais().Imprimir();
}

// Shows the first note of another component by carrying its XML into this module's NFE, so this
// module's models and settings apply. The protocol, cancellation and change come from the caller
// because no table is read for them.
void TImpressaoDANFE::Visualizar(TREZoNFe& REZoNFe, bool ACancelada, const std::string& AProtocolo,
                                 rtl::Currency ValorTroco) {
    if (REZoNFe.NotasFiscais().Count() == 0) return;
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    // A note not yet authorised is shown for checking: signed when a
    // certificate is set, else as built (the DANFE says it has no fiscal value).
    NotaFiscal& nota = REZoNFe.NotasFiscais()[0];
    std::string xml = REZoNFe.SSL().CertificadoConfigurado() ? nota.XMLAssinado() : nota.XMLOriginal();
    // Signing may give no text; the note is then shown as built.
    if (xml.empty()) xml = nota.XMLOriginal();
    NFE.NotasFiscais().Clear();
    NFE.NotasFiscais().LoadFromString(xml);
    if (NFE.NotasFiscais().Count() == 0) return;
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    d.Protocolo.clear();
    // Saved before the issuer test below, which may clear it.
    const std::string logo = d.Logo;
    // Keeps only letters and digits, in upper case, so that punctuation and case do not count:
    // "12.AB-c" and "12ABC" compare equal.
    auto limpo = [](std::string_view s) {
        std::string r;
        for (char c : s)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
        return rtl::UpperCase(r);
    };
    // A note issued under another registration number is shown without this company's logo.
    if (limpo(NFE.NotasFiscais()[0].NFe().Emit.CNPJCPF) != limpo(P().GetCNPJCPF())) d.Logo.clear();
    const bool setup = d.MostraSetup, preview = d.MostraPreview;
    TRestaurar r2([&] {
        d.Logo = logo;
        d.MostraSetup = setup;
        d.MostraPreview = preview;
        d.Cancelada = false;
    });
    d.Cancelada = ACancelada;
    // Without a protocol from the caller the field stays cleared, so none left from an earlier
    // invoice appears.
    if (!AProtocolo.empty()) d.Protocolo = AProtocolo;
    d.MostraSetup = true;
    if (&d == &DANFCE_FR) DANFCE_FR.vTroco = ValorTroco;
    d.MostraPreview = true;
    NFE.NotasFiscais().Imprimir();
}

// Prints only the correction letter with the highest number: of 1, 2 and 3, the third. The invoice
// is loaded first because its model decides the printout.
void TImpressaoDANFE::ImprimirCCe(int IDNotaFiscal) {
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    if (!CarregarNota(IDNotaFiscal)) return;
    TConsulta c(FBanco,
                "select first 1 CC.CC_XML from NF_CC CC where CC.ID_NOTAFISCAL = :ID_NOTAFISCAL order by CC.NUMERO desc");
    db::TIBQuery& q = c.Param("ID_NOTAFISCAL", IDNotaFiscal).Abrir();
    if (q.Eof() || q.Fields()[0]->IsNull() || rtl::Trim(q.Fields()[0]->AsString()).empty()) return;
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    // The event list is shared with the other event methods, so earlier events are removed before
    // this one is read.
    NFE.EventoNFe().Evento.Clear();
    NFE.EventoNFe().LerXMLFromString(q.Fields()[0]->AsString());
    if (FSalvarPDF && &d == &DANFE_FR) NFE.ImprimirEventoPDF();
    NFE.ImprimirEvento();
}

// Prints the carrier authorisation event with the given sequence. The inner join drops a row whose
// XML is not in the repository, and the method then ends without printing.
void TImpressaoDANFE::ImprimirEventoAutorizacaoTransportardor(int AIDNotaFiscal, int ASequencial,
                                                             bool AMostrarPreview) {
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    if (!CarregarNota(AIDNotaFiscal)) return;
    TConsulta c(FBanco,
                "select first 1 r.ARQUIVO_XML EVENTO_XML\n"
                "from NF_TRANSPORTADOR ntr\n"
                "inner join REPOSITORIO_XML r on (r.ID = ntr.REPOSITORIO_ID)\n"
                "where ntr.ID_NOTAFISCAL = :ID_NOTAFISCAL\n"
                "and ntr.SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO");
    c.Param("ID_NOTAFISCAL", AIDNotaFiscal).Param("SEQUENCIAL_EVENTO", ASequencial);
    db::TIBQuery& q = c.Abrir();
    if (q.Eof() || q.Fields()[0]->IsNull() || rtl::Trim(q.Fields()[0]->AsString()).empty()) return;
    // Keeps the printout already attached to NFE; choosing by the note's model is only the
    // fallback when none is attached.
    TREZoDFeDANFeReport& d = NFE.DANFE() ? *NFE.DANFE() : ImpressaoDoModelo();
    d.Cancelada = false;
    NFE.EventoNFe().Evento.Clear();
    NFE.EventoNFe().LerXMLFromString(xml::TextoXmlEmUtf8(q.Fields()[0]->AsString()));
    if (FSalvarPDF && &d == &DANFE_FR) NFE.ImprimirEventoPDF();
    const bool preview = d.MostraPreview;
    TRestaurar r2([&] { d.MostraPreview = preview; });
    d.MostraPreview = AMostrarPreview;
    NFE.ImprimirEvento();
}

// Returns false when the invoice has no stored XML or ConfirmarEnvioEmail declines. That question
// comes before the mail set-up and the PDF, so a refusal leaves no file behind.
bool TImpressaoDANFE::EnviarEmail(int IDNotaFiscal, const std::string& EMail, const rtl::TStringList& Anexos,
                                  const rtl::TStringList& CC) {
    TREZoDFeDANFeReport* anterior = NFE.DANFE();
    TRestaurar r([&] {
        if (anterior) anterior->SetREZoNFe(&NFE);
    });
    ExigirEnderecosEmail(EMail, CC);
    if (!CarregarNota(IDNotaFiscal)) return false;
    db::TIBQuery linha;
    CriarTransacaoBD(linha, FBanco);
    // The whole row is read because the subject and body templates can refer to its fields. The
    // query must stay open until both have been filled in.
    linha.SQL().SetText("select * from NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    linha.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    linha.Open();
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    if (&d == &DANFCE_FR)
        DANFCE_FR.ImprimeItens = rtl::StrToIntDef(LerTextoConfiguracao("nfce.imprimir_itens", "1", FBanco), 1) != 0;
    TEstado e = LerEstado(IDNotaFiscal, false);
    AplicarProtocolo(d, e.situacao, e.autorizacao, e.dataHora, e.cancelamento, e.epec);

    TParametros& p = P();
    std::string senha;
    // Also fills senha, which ConfigurarMail needs below.
    if (!ConfirmarEnvioEmail(p, EMail, CC, senha)) return false;

    std::string assunto = SubstituirMarcadores(p.GetTituloEmailNFE(), &linha);
    rtl::TStringList corpo;
    corpo.SetText(SubstituirMarcadores(p.GetCorpoEmailNFE(), &linha));

    rtl::TStringList responder;
    ConfigurarMail(Mail, p, senha, FBanco, responder);

    // The PDF is made in a private folder (owner only) and removed with it.
    rtl::TStringList anexos = Anexos;
    std::string pasta;
    // Declared before the folder exists; it captures pasta by reference and so sees the later
    // name. It runs when the method ends, after the message has gone out, so the attachment is
    // still on disk while it is being sent. With no PDF made, pasta is empty and nothing is
    // deleted.
    TRestaurar apagar([&] {
        if (!pasta.empty()) rtl::DeleteTree(pasta);
    });
    if (p.GetAnexarPDFEmailNFE()) {
        pasta = os::PrivateTempFolder("danfe");
        const std::string caminho = d.PathPDF(), nome = d.NomeDocumento();
        // Ends with this block, so the printout has its own folder and document name back before
        // the message is sent.
        TRestaurar volta([&] {
            d.SetPathPDF(caminho);
            d.SetNomeDocumento(nome);
        });
        d.SetPathPDF(pasta);
        d.SetNomeDocumento("");
        d.ImprimirDANFEPDF();
        // If no file was produced the message goes out with the caller's attachments alone.
        if (!d.ArquivoPDF.empty()) anexos.Add(d.ArquivoPDF);
    }
    NFE.NotasFiscais()[0].EnviarEmail(EMail, assunto, corpo, &CC, &anexos, &responder);
    return true;
}

// What a PDF of its own changes, put back when it ends: the current
// printout, both PDF folders, status windows and preview flags.
class TImpressaoDANFE::TGeracaoPDF {
public:
    explicit TGeracaoPDF(TImpressaoDANFE& m)
        : m_(m), anterior_(m.NFE.DANFE()), pdfFR_(m.DANFE_FR.PathPDF()), pdfCE_(m.DANFCE_FR.PathPDF()),
          statusFR_(m.DANFE_FR.MostraStatus), statusCE_(m.DANFCE_FR.MostraStatus),
          previewFR_(m.DANFE_FR.MostraPreview), previewCE_(m.DANFCE_FR.MostraPreview) {
        // The initialisers above have already saved the old values when this runs.
        m.DANFE_FR.MostraStatus = m.DANFCE_FR.MostraStatus = false;
    }
    // Restores both printouts, because the guard is made before the XML is loaded and cannot know
    // which of them will be used.
    ~TGeracaoPDF() {
        m_.DANFE_FR.SetPathPDF(pdfFR_);
        m_.DANFCE_FR.SetPathPDF(pdfCE_);
        m_.DANFE_FR.MostraStatus = statusFR_;
        m_.DANFCE_FR.MostraStatus = statusCE_;
        m_.DANFE_FR.MostraPreview = previewFR_;
        m_.DANFCE_FR.MostraPreview = previewCE_;
        if (anterior_) anterior_->SetREZoNFe(&m_.NFE);
    }

private:
    // A reference, so the guard must end before the module does; both users keep it as a local.
    TImpressaoDANFE& m_;
    TREZoDFeDANFeReport* anterior_;
    std::string pdfFR_, pdfCE_;
    bool statusFR_, statusCE_, previewFR_, previewCE_;
};

// Works from the XML and values passed in, without reading the invoice's row. An empty Path keeps
// the configured folder, and XML that does not load ends the call with no file.
void TImpressaoDANFE::GerarPDF(const std::string& XML, int Situacao, const std::string& Path,
                               rtl::TDateTime DataHoraProtocolo, const std::string& ProtocoloEPEC,
                               const std::string& ProtocoloCancelamento, const std::string& ProtocoloAutorizacao) {
    TGeracaoPDF guarda(*this);
    NFE.NotasFiscais().Clear();
    if (!NFE.NotasFiscais().LoadFromString(XML)) return;
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    if (!Path.empty()) d.SetPathPDF(Path);
    d.Cancelada = false;
    if (&d == &DANFCE_FR) {
        // Items are printed whatever the setting says; OpcoesNFCe reads the setting again at the
        // next graphic print. The change is zeroed because no sale is looked up here, and the last
        // receipt's amount would otherwise remain.
        DANFCE_FR.ImprimeItens = true;
        DANFCE_FR.vTroco = {};
    }
    // Situation 3 is passed on as 0 and so prints the authorisation protocol and time; left as 3
    // it would fall into the EPEC branch.
    AplicarProtocolo(d, Situacao == 3 ? 0 : Situacao, ProtocoloAutorizacao, DataHoraProtocolo, ProtocoloCancelamento,
                     ProtocoloEPEC);
    d.MostraPreview = false;
    NFE.NotasFiscais().ImprimirPDF();
}

// Both XMLs are needed: the invoice decides the printout and the event supplies the content. If
// either fails to load, or no event is found, the result is empty and nothing is written.
std::string TImpressaoDANFE::GerarPDFEvento(const std::string& XMLNFe, const std::string& XMLEvento,
                                            const std::string& Path) {
    TGeracaoPDF guarda(*this);
    NFE.NotasFiscais().Clear();
    NFE.EventoNFe().Evento.Clear();
    if (!NFE.NotasFiscais().LoadFromString(XMLNFe)) return {};
    if (!NFE.EventoNFe().LerXMLFromString(XMLEvento) || NFE.EventoNFe().Evento.Count() == 0) return {};
    TREZoDFeDANFeReport& d = ImpressaoDoModelo();
    if (!Path.empty()) d.SetPathPDF(Path);
    const bool preview = d.MostraPreview;
    TRestaurar r2([&] { d.MostraPreview = preview; });
    d.MostraPreview = false;
    NFE.ImprimirEventoPDF();
    // The name is put together here from the folder, the digits of the event id and a fixed
    // ending: an id of "ID123" gives "123-procEventoNFe.pdf". The folder is read before the guard
    // puts the configured one back, since locals are destroyed after the return value is built.
    return d.PathPDF() + rtl::SomenteNumeros(NFE.EventoNFe().Evento[0].InfEvento.id) + "-procEventoNFe.pdf";
}

namespace {
std::unique_ptr<TImpressaoDANFE> gImpressao;
}

// Builds the module on the first call, so the settings are not read before something needs a
// printout.
TImpressaoDANFE& ImpressaoDANFE() {
    if (!gImpressao) gImpressao = std::make_unique<TImpressaoDANFE>();
    return *gImpressao;
}

// Ends the life of any reference obtained from ImpressaoDANFE; the next call there builds a new
// module and reads the settings afresh. Calling it with no module made does nothing.
void LiberarImpressaoDANFE() { gImpressao.reset(); }

}  // namespace quarv
