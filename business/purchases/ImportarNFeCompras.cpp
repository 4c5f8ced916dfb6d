// The supplier's NF-e brought into a purchase entry: checks of the document
// (protocol, schema, signature and its signer, recipient), the supplier, the
// header, the duplicates as instalments and the items with their taxes.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/Progresso.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"

namespace quarv {

using namespace compras;
using rtl::Currency;

namespace {

std::string digitos(const std::string& s) { return ManterCaracteres(s, "0123456789"); }
// A CPF/CNPJ as compared: digits and an alphanumeric CNPJ's letters.
std::string documentoComparado(const std::string& s) { return rtl::CaracteresCPFCNPJ(s); }

std::string nomeDoCertificado(const xml::TCertificado& c) {
    std::string cn = c.CommonName();
    const size_t p = cn.rfind(':');
    return p == std::string::npos ? cn : cn.substr(0, p);
}

struct LiberarProgresso {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// The CST of ICMS an entry takes from a Simples Nacional supplier's CSOSN.
std::string cstDoCSOSN(const std::string& csosn) {
    if (csosn == "101" || csosn == "102") return "00";
    if (csosn == "103") return "40";
    if (csosn == "300" || csosn == "400") return "41";
    if (csosn == "500") return "60";
    return "90";
}

}  // namespace

TREZoNFe& TDMCompras::NFE() {
    if (!FNFe) {
        FNFe = std::make_unique<TREZoNFe>();
        // The supplier's notes are validated against the configured schemas,
        // as the issuing module's own ("{app}/Schemas/NFe" by default).
        TConfiguracoesNFe& cfg = FNFe->Configuracoes();
        TParametros par(FBancoDados);
        cfg.Arquivos().SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFe()));
        cfg.Geral().SetModeloDF(moNFe);
        ConfigurarVersaoNFe(*FNFe, FBancoDados);
    }
    return *FNFe;
}

std::string TDMCompras::ArquivoXMLDaChave(const std::string& Chave) {
    const std::string k = rtl::Trim(Chave);
    if (k.size() != 44 || digitos(k) != k) return {};
    // The user's data folder of the program (where the log folder lives).
    const std::string pasta = rtl::ExtractFilePath(rtl::ExcludeTrailingPathDelimiter(PastaLogs()));
    return pasta + k + "-nfe.xml";
}

void TDMCompras::CarregarNFeEntrada() {
    FCaminhoXML.clear();
    AbrirXML();
    const std::string xml = dstXML.IsEmpty() ? std::string() : dstXML.FieldByName("XML_DFE")->AsString();
    NFE().NotasFiscais().Clear();
    try {
        if (!xml.empty()) {
            NFE().NotasFiscais().LoadFromString(xml::TextoXmlEmUtf8(xml));
            return;
        }
        const std::string arquivo = ArquivoXMLDaChave(TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString());
        if (!arquivo.empty() && rtl::FileExists(arquivo)) {
            FCaminhoXML = arquivo;
            NFE().NotasFiscais().LoadFromString(xml::TextoXmlEmUtf8(rtl::ReadFileBytes(arquivo)));
        }
    } catch (const std::exception&) {
        // An unreadable stored XML only leaves the items without its data.
        NFE().NotasFiscais().Clear();
    }
}

void TDMCompras::ImportarXMLNFe(const std::string& Arquivo, bool ManterXML) {
    if (!EmEdicao()) return;
    ImportarTextoNFe(rtl::ReadFileBytes(Arquivo), Arquivo, ManterXML);
}

void TDMCompras::ImportarTextoNFe(const std::string& Recebido, const std::string& Arquivo, bool ManterXML) {
    if (!EmEdicao()) return;
    // The NF-e's items keep their numbers: they go into an entry without items.
    if (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty())
        throw rtl::Exception("A entrada já possui itens.\r\nA NF-e é importada somente em uma entrada sem itens.");
    const TNFe* nfe = nfeConferida(Recebido, Arquivo);
    if (!nfe) return;
    const int fornecedor = fornecedorDaNFe(*nfe);
    // A note of return (finNFe 4) is a client's goods coming back: the
    // entry is proposed as the return of a sale, whose CFOPs its items then
    // take (its items are linked to the sale before it is saved).
    if (nfe->Ide.finNFe == fnDevolucao && aparar(TabelaPrincipal.FieldByName("TIPO")->AsString()) == "CP" &&
        Confirmar("A NF-e importada é uma nota de devolução (finalidade 4).\r\rLançar a entrada como devolução de "
                  "venda (DV)?",
                  true))
        TabelaPrincipal.FieldByName("TIPO")->SetAsString("DV");
    cabecalhoDaNFe(*nfe, fornecedor);
    parcelasDaNFe(*nfe);
    itensDaNFe(*nfe);
    {
        rtl::TFlagGuard g(FAcumulando);
        for (const char* f : {"AD_ICM_TNOTA", "AD_DSC_TNOTA", "AD_FRT_TNOTA", "AD_DSP_TNOTA", "AD_OUT_TNOTA",
                              "AD_SEG_TNOTA", "AD_IPI_TNOTA"})
            TabelaPrincipal.FieldByName(f)->SetAsString("S");
        TabelaPrincipal.FieldByName("AD_DESON_ICMS_TNOTA")->SetAsString(DesoneracaoDeduzida(*nfe) ? "S" : "N");
    }
    const Currency cobrado = ValorCobradoNFe(*nfe);
    Currency duplicatas;
    for (int i = 0; i < nfe->Cobr.Dup.Count(); ++i) duplicatas += nfe->Cobr.Dup[i].vDup;
    if (duplicatas < cobrado && duplicatas > Currency())
        ui::MessageDlg(rtl::Format("As duplicatas da NF-e somam R$ %s e a nota cobra R$ %s: informe no parcelamento "
                                   "os R$ %s restantes (pagos à vista ou de outra forma, como diz o pagamento da nota).",
                                   {rtl::FormatCurr(",0.00", duplicatas), rtl::FormatCurr(",0.00", cobrado),
                                    rtl::FormatCurr(",0.00", cobrado - duplicatas)}),
                       ui::mtInformation, ui::mbOK);
    if (ManterXML) {
        EditarXML();
        dstXML.FieldByName("XML_DFE")->SetAsString(Recebido);
    }
}

// Whether the note's total (vNF) has its relieved ICMS deducted: as its
// items say (indDeduzDeson 1); a note whose relieved ICMS no item deducts
// (indDeduzDeson 0) keeps it in its total. Without the indicator (optional
// in the layout, and absent from the notes before it) the note's own total
// tells: vNF is its products and the charges it adds up with the relieved
// ICMS taken out, or with it kept.
bool TDMCompras::DesoneracaoDeduzida(const TNFe& nfe) {
    bool desonerado = false, semIndicador = false;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TICMS& icms = nfe.Det[i].Imposto.ICMS;
        if (icms.vICMSDeson <= Currency()) continue;
        if (icms.indDeduzDeson == tieSim) return true;
        if (icms.indDeduzDeson != tieNao) semIndicador = true;
        desonerado = true;
    }
    if (!desonerado) return true;
    if (!semIndicador) return false;
    const TICMSTot& t = nfe.Total.ICMSTot;
    const Currency mantido = t.vProd - t.vDesc + t.vST + t.vFCPST + t.vFrete + t.vSeg + t.vOutro + t.vII + t.vIPI +
                             t.vIPIDevol + t.vICMSMonoReten + nfe.Total.ISSQNtot.vServ;
    const auto distancia = [&](Currency v) { return v > t.vNF ? v - t.vNF : t.vNF - v; };
    return distancia(mantido - t.vICMSDeson) <= distancia(mantido);
}

// What the supplier charges by the note: the invoice's net value (vLiq, or
// vOrig less its discount) where it bills with fat, else the note's total;
// duplicates above it (interest) are charged as they are.
Currency TDMCompras::ValorCobradoNFe(const TNFe& nfe) {
    const TFat& fat = nfe.Cobr.Fat;
    Currency duplicatas;
    for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) duplicatas += nfe.Cobr.Dup[i].vDup;
    const Currency liquido = fat.vLiq > Currency()    ? fat.vLiq
                             : fat.vOrig > Currency() ? fat.vOrig - fat.vDesc
                                                      : nfe.Total.ICMSTot.vNF;
    return std::max(liquido, duplicatas);
}

// The checks of the NF-e received: nothing of the entry changes before
// they pass. The note read, or null when the user gives the import up.
const TNFe* TDMCompras::nfeConferida(const std::string& Recebido, const std::string& Arquivo) {
    const auto digestAutorizado = [this](const std::string& Chave, const std::string& Digest) {
        try {
            return ConsultarDigestNFe(Chave, Digest);
        } catch (const std::exception&) {
            return false;
        }
    };
    // The bytes received are what is kept; they are read in the encoding
    // they carry (a byte-order mark, the declaration's), as UTF-8 text with
    // the same characters, so the signature is checked on what was signed.
    std::string texto;
    // One parse: the document's structure, its signature and its protocol;
    // the reader then takes the values of the very infNFe that is signed.
    TDocumentoRecebido recebido;
    try {
        texto = xml::TextoXmlEmUtf8(Recebido);
        recebido = VerificarDocumentoRecebido(texto, DocumentoNFe);
    } catch (const std::exception& e) {
        throw rtl::Exception(rtl::Format("Arquivo XML da NF-e inválido: %s\r\n%s", {Arquivo, std::string(e.what())}));
    }
    TNotasFiscais& notas = NFE().NotasFiscais();
    notas.Clear();
    try {
        if (!notas.LoadFromString(texto) || notas.Count() != 1) throw rtl::Exception("nenhuma NF-e no arquivo");
    } catch (const std::exception& e) {
        notas.Clear();
        throw rtl::Exception(rtl::Format("Arquivo XML da NF-e inválido: %s\r\n%s", {Arquivo, std::string(e.what())}));
    }
    NotaFiscal& nota = notas.Items(0);
    TNFe& nfe = nota.NFe();
    const std::string chave = recebido.Chave;
    // The authorisation names the note it authorises (protNFe's chNFe).
    if (!recebido.TemProtocolo || recebido.ChaveProtocolo.empty() || nfe.infNFe.ID() != chave)
        throw rtl::Exception("NF-e não processada. Não consta chave da NF-e");
    // Only an authorisation makes the note one to book: a protocol of use
    // denied or of a rejection, or one without its number, is none (the
    // authority's cStat: 100 authorised, 150 authorised after its time; 110,
    // 301, 302 and 303 use denied).
    const std::string& status = recebido.StatusProtocolo;
    const std::string situacao = "cStat " + status + " - " + recebido.MotivoProtocolo;
    if (status == "110" || status == "301" || status == "302" || status == "303")
        throw rtl::Exception("NF-e com uso denegado, não pode ser importada. Protocolo: " + situacao);
    if (status != "100" && status != "150")
        throw rtl::Exception("NF-e não autorizada, não pode ser importada. Protocolo: " + situacao);
    if (recebido.NumeroProtocolo.empty())
        throw rtl::Exception("NF-e não autorizada, não pode ser importada: o protocolo não traz o número da "
                             "autorização (nProt)");
    // The protocol's number as its layout writes it (TProt: 15 or 17 digits).
    const std::string& nProt = recebido.NumeroProtocolo;
    if (digitos(nProt) != nProt || (nProt.size() != 15 && nProt.size() != 17))
        throw rtl::Exception("NF-e não autorizada, não pode ser importada: o número da autorização (nProt) '" + nProt +
                             "' não tem 15 nem 17 algarismos");
    // A note of the authority's test environment has no fiscal value: a
    // company whose notes go to production books none.
    if ((nfe.Ide.tpAmb == taHomologacao || recebido.AmbienteProtocolo == "2") &&
        LerConfiguracaoInt("nfe.ambiente", 2, false, FBancoDados) == 1)
        throw rtl::Exception("NF-e emitida em homologação (tpAmb 2), sem valor fiscal: não pode ser importada numa "
                             "empresa em produção");
    std::string mensagem;
    bool assinaturaValida = recebido.AssinaturaValida;
    bool autoridadeConfiavel = false;
    if (!assinaturaValida) {
        mensagem = "Não foi possível validar a assinatura do documento.\r\nErros: " + recebido.ErroAssinatura;
    } else {
        std::string cnpjCertificado, nomeCertificado, validade, cadeia;
        try {
            const xml::TCertificado cert = xml::TCertificado::CarregarPublico(recebido.X509Certificate);
            // The signer's document: an e-CNPJ's CNPJ (its letters too) or an
            // e-CPF's CPF, the issuer of a producer's note.
            cnpjCertificado = documentoComparado(cert.Documento());
            nomeCertificado = nomeDoCertificado(cert);
            // Valid at the instant the note was issued, by an authority the
            // administrator trusts: the issuer's clock less its offset from
            // UTC, on the certificate's clock.
            const int64_t emissao = rtl::DateTimeToUnix(nfe.Ide.dEmi) - int64_t{nfe.Ide.dEmiFuso} * 60;
            if (emissao < cert.ValidoDeUnix() || emissao > cert.ValidoAteUnix())
                validade = "Certificado fora da validade na emissão da NF-e (válido de " +
                           rtl::FormatDateTime("dd/mm/yyyy", cert.ValidoDe()) + " a " +
                           rtl::FormatDateTime("dd/mm/yyyy", cert.ValidoAte()) + ")";
            // The folder of the purchases' setting and the station's file
            // ("Autoridades (CA)" of the fiscal page); a file named but gone
            // is said, and trusts nothing.
            std::string pasta, autoridades, faltaArquivo;
            LerConfiguracao("compras.pasta_autoridades_confiaveis", "", true, pasta, FBancoDados);
            pasta = rtl::Trim(pasta);
            try {
                autoridades = AutoridadesEstacao();
            } catch (const std::exception& e) {
                faltaArquivo = e.what();
            }
            if (!pasta.empty() || !autoridades.empty())
                autoridadeConfiavel = cert.VerificarCadeia(pasta.empty() ? std::string() : ExpandirCaminho(pasta),
                                                           emissao, cadeia, autoridades);
            if (!autoridadeConfiavel && !faltaArquivo.empty())
                cadeia = faltaArquivo + (cadeia.empty() ? std::string() : "; " + cadeia);
        } catch (const std::exception&) {
            cnpjCertificado.clear();
        }
        const std::string emitente = documentoComparado(nfe.Emit.CNPJCPF);
        mensagem = "Chave da NFe: " + chave + "\r\nEmissão: " + rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", nfe.Ide.dEmi) +
                   "\r\nSérie: " + std::to_string(nfe.Ide.serie) + "\r\nNúmero: " + std::to_string(nfe.Ide.nNF) +
                   "\r\nEmitente: " + FormatarCPFCNPJ(emitente) + " - " + nfe.Emit.xNome +
                   "\r\nValor da nota fiscal: " + rtl::FormatCurr(",0.00", nfe.Total.ICMSTot.vNF) +
                   "\r\n\r\nAssinado por: " + FormatarCPFCNPJ(cnpjCertificado) + " - " + nomeCertificado;
        if (!validade.empty()) mensagem += "\r\n" + validade;
        if (!autoridadeConfiavel)
            mensagem += "\r\nAtenção: assinatura não verificada por uma autoridade confiável" +
                        (cadeia.empty() ? std::string() : " (" + cadeia + ")");
        // The issuer's document as the key gives it: a CPF for the series
        // 920 to 969 (characters 10 to 20), else the CNPJ (7 to 20).
        const std::string docChave = documentoComparado(ExtrairCNPJCPFChave(chave));
        const std::string avulsa = documentoComparado(nfe.Avulsa.CNPJ);
        assinaturaValida =
            !cnpjCertificado.empty() && validade.empty() &&
            (emitente == cnpjCertificado ||
             // Another establishment of the issuer's company: the same root
             // of two CNPJs (a CPF has none).
             (docChave.size() == 14 && emitente.size() == 14 && cnpjCertificado.size() == 14 &&
              emitente.substr(0, 8) == cnpjCertificado.substr(0, 8)) ||
             // A note of a tax office ("avulsa"): its signer is the office,
             // or the authority's authorisation carries its digest.
             (!avulsa.empty() && (avulsa == cnpjCertificado || digestAutorizado(chave, recebido.DigestValue))));
    }
    if (!assinaturaValida) mensagem = rtl::Trim(mensagem) + "\r\n\r\nASSINATURA INVÁLIDA!";
    const int acao = LerConfiguracaoInt("compras.acao_validar_assinatura", 0, true, FBancoDados);
    // "compras.acao_validar_assinatura" 0 refuses a signature not accepted.
    if (acao == 0 && !assinaturaValida) throw rtl::Exception(mensagem);
    // The totals held to the items as the authority holds them on receipt.
    const std::vector<TDiferencaDeTotalNFe> diferencas = DiferencasDeTotaisNFe(nfe);
    if (!diferencas.empty()) {
        std::string texto = "Os valores da NF-e não conferem com os seus itens:";
        for (const TDiferencaDeTotalNFe& d : diferencas)
            texto += "\r\n" + (d.nItem ? "item " + std::to_string(d.nItem) + ": " : std::string()) + d.Campo + " " +
                     rtl::FormatCurr(",0.00", d.Nota) + " na nota, " + rtl::FormatCurr(",0.00", d.Itens) + " " +
                     d.Origem + " (" + d.Regra + ")";
        throw rtl::Exception(texto);
    }
    // The duplicates are the note's as the authority authorised them: its
    // rule 851 (their sum below the invoice's net value, vLiq, where the note
    // bills with fat) is held with the totals above; a sum above it
    // (interest) or duplicates of a part of the note (the rest paid by the
    // payment group, detPag) are taken as they are, and what they leave of
    // the note is shown with the entry for the user to complete.
    // What the form checks leave (an element out of order, one the layout
    // does not know) is asked, and the answer that changes nothing is the
    // default.
    try {
        nota.Validar();
    } catch (const std::exception& e) {
        if (ui::MessageDlg(std::string(e.what()) + "\r\n\r\nContinuar?", ui::mtConfirmation, ui::mbYesNo, ui::mbNo) !=
            ui::mrYes)
            return nullptr;
    }
    if (acao != 2 && ui::MessageDlg(mensagem + "\r\n\r\nConfirma a importação da NFe?", ui::mtConfirmation,
                                    ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return nullptr;
    // The recipient: the company, compared by the characters of both
    // documents (an alphanumeric CNPJ's letters too).
    const std::string cnpjEmpresa = FParametros->GetCNPJCPF();
    const std::string digitosEmpresa = documentoComparado(cnpjEmpresa);
    if (digitosEmpresa != "00000000000000" && documentoComparado(nfe.Dest.CNPJCPF) != digitosEmpresa)
        throw rtl::Exception(rtl::Format(
            "Destinatário da NF-e é diferente da empresa atual\r\rCPF/CNPJ do destinatário da NF-e: %s\rNome: "
            "%s\r\rCNPJ da empresa atual: %s\rNome: %s",
            {FormatarCPFCNPJ(nfe.Dest.CNPJCPF), nfe.Dest.xNome, cnpjEmpresa,
             FParametros->GetParametro("RAZAOSOCIAL")}));
    return &nfe;
}

// The NF-e's issuer as the entry's supplier: the person with its document,
// marked as a supplier or registered now if the user agrees; 0 without one.
int TDMCompras::fornecedorDaNFe(const TNFe& nfe) {
    const std::string documento = FormatarCPFCNPJ(nfe.Emit.CNPJCPF);
    int fornecedor = 0;
    ConsultarLinhas(
        "select first 1 CODIGO from PESSOAS where CPF_CNPJ = :DOC order by CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("DOC")->SetAsString(documento); },
        [&](db::TIBSQL& q) { fornecedor = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (fornecedor > 0 && !EhFornecedor(fornecedor)) {
        if (ui::MessageDlg(rtl::Format("Para lançamento de entrada o cadastro %s - %s deve ser marcado como fornecedor. "
                                       "Continuar?",
                                       {documento, nfe.Emit.xNome}),
                           ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes) {
            // Saved with the entry: giving the entry up undoes it.
            AutorizarAtivacaoFornecedor(documento, nfe.Emit.xNome);
            TRLocal.EnsureStarted();
            db::TIBSQL& q = db::InstrucaoCacheada(
                *FBancoDados, TRLocal, "update or insert into FORNECEDORES (CODIGO) values (:C) matching (CODIGO)");
            q.ParamByName("C")->SetAsInteger(fornecedor);
            q.ExecQuery();
            q.Close();
        }
    } else if (fornecedor == 0) {
        // Declined (or not saved in the people window): the import goes on
        // without a sender, which the user gives before saving. A user the
        // people window is not open to is refused before being asked.
        ExigirTelaDoMenu("Pessoas1");
        if (ui::MessageDlg(rtl::Format("Emitente da nota fiscal (%s - %s) não está cadastrado. Deseja cadastrá-lo agora?",
                                       {documento, nfe.Emit.xNome}),
                           ui::mtConfirmation, ui::mbYesNo, ui::mbYes) == ui::mrYes)
            fornecedor = CadastrarEmitente(nfe);
    }
    return fornecedor;
}

// The header from the NF-e: the supplier (its rules first: a refusal leaves
// the entry as it was), the key and what it holds, the date.
void TDMCompras::cabecalhoDaNFe(const TNFe& nfe, int fornecedor) {
    SemControles sc(TabelaPrincipal);
    rtl::TFlagGuard g(FValidandoChave);
    db::TIBDataSet& t = TabelaPrincipal;
    if (fornecedor > 0) {
        t.FieldByName("FORNECEDOR")->SetAsInteger(fornecedor);
    } else if (!t.FieldByName("FORNECEDOR")->IsNull()) {
        t.FieldByName("FORNECEDOR")->Clear();
        FNomeFornecedor.clear();
        escreverNome(*t.FieldByName("NOME_FORNECEDOR"), rtl::Variant());
        for (const char* c : {"CPF_CNPJ", "CIDADE", "UF"}) AtribuirCalculado(*t.FieldByName(c), rtl::Variant());
    }
    const std::string& chave = nfe.infNFe.ID();
    FChaveImportada = chave;
    t.FieldByName("CHAVE_DFE")->SetAsString(chave);
    t.FieldByName("MODELO")->SetAsString(ExtrairModeloChave(chave));
    t.FieldByName("SERIE")->SetAsString(std::to_string(ExtrairSerieChave(chave)));
    t.FieldByName("NOTAFISCAL")->SetAsInteger(ExtrairNumeroChave(chave));
    t.FieldByName("DATAFATURA")->SetAsDateTime(rtl::DateOf(nfe.Ide.dEmi));
    // Who pays the freight, as the note says: SPED Fiscal's C100 declares it.
    t.FieldByName("MODALIDADE_FRETE")->SetAsString(ModalidadeFreteParaStr(nfe.Transp.modFrete));
}

// The NF-e's duplicates as the entry's instalments, in place of those it had.
void TDMCompras::parcelasDaNFe(const TNFe& nfe) {
    if (!dstParcelamento.Active()) AbrirParcelas();
    ExcluirParcelas();
    for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
        const TDupCollectionItem& d = nfe.Cobr.Dup[i];
        dstParcelamento.Append();
        dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(5);
        if (nfe.infNFe.Versao <= 3.10 || d.nDup.size() > 3) dstParcelamento.FieldByName("NUMERO_DOC")->SetAsString(d.nDup);
        // A duplicate may leave its due date out (the layout allows it): it
        // falls due on the note's issue, never on day 0.
        dstParcelamento.FieldByName("DATAVENCTO")->SetAsDateTime(d.dVenc > 0 ? d.dVenc : rtl::DateOf(nfe.Ide.dEmi));
        dstParcelamento.FieldByName("VALOR")->SetAsCurrency(d.vDup);
        dstParcelamento.Post();
    }
}

// The NF-e's items, with their taxes, as the entry's items.
void TDMCompras::itensDaNFe(const TNFe& nfe) {
    const bool creditoICMS = LerConfiguracaoBool("impostos.usar_credito_icms", false, true, FBancoDados);
    const bool creditoSN = LerConfiguracaoBool("impostos.usar_creditos_sn", false, true, FBancoDados);
    const int crt = static_cast<int>(nfe.Emit.CRT);
    SemControles sc(TabelaDetalhe);
    const int total = nfe.Det.Count();
    // A vehicle billed by its maker straight to its buyer: the note's total
    // leaves the ST and the returned IPI out.
    bool direto = false;
    for (int i = 0; i < total; ++i) direto = direto || nfe.Det[i].Prod.veicProd.tpOP == toFaturamentoDireto;
    std::unique_ptr<TFProgresso, LiberarProgresso> progresso(TFProgresso::Inicializar("Carregando itens", total, false));
    for (int i = 0; i < total; ++i) {
        itemDaNFe(nfe.Det[i], i, crt, creditoICMS, creditoSN, direto);
        if ((i + 1) % 10 == 0 || i + 1 == total) {
            progresso->SetStatus(rtl::Format("Carregando itens - %d de %d", {i + 1, total}));
            progresso->SetProgresso(i + 1);
        }
    }
}

// One item of the NF-e (its position `i`, from 0) appended to the entry's
// items and posted; `crt` the issuer's tax regime, `direto` a note of a
// vehicle's direct billing.
void TDMCompras::itemDaNFe(const TDetCollectionItem& det, int i, int crt, bool creditoICMS, bool creditoSN,
                           bool direto) {
    const rtl::TFlagGuard daNota(FItemDaNFe);
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    db::TIBDataSet& d = TabelaDetalhe;
    // The commercial unit registered first: the product found by the
    // supplier's code or the barcode takes the NF-e item's unit.
    const std::string unidade = rtl::Copy(rtl::Trim(p.uCom), 1, 6);
    bool existe = false;
    ConsultarLinhas(
        "select 1 from UNIDADES where UNIDADE = :U", [&](db::TIBSQL& q) { q.ParamByName("U")->SetAsString(unidade); },
        [&](db::TIBSQL&) { existe = true; }, FBancoDados);
    if (!existe && !unidadeNova(unidade)) FUnidadesNovas.push_back(unidade);
    d.Append();
    AtribuirCalculado(*d.FieldByName("ITEM"), p.nItem > 0 ? p.nItem : i + 1);
    FMaiorItem = std::max(FMaiorItem, d.FieldByName("ITEM")->AsInteger());
    d.FieldByName("COD_ITEM")->SetAsString(rtl::Copy(p.cProd, 1, 60));
    const bool porCodigo = !d.FieldByName("PRODUTO")->IsNull();
    if (d.FieldByName("PRODUTO")->IsNull() && !p.cEAN.empty() && p.cEAN != "SEM GTIN") {
        std::string produto;
        ConsultarLinhas(
            "select first 1 CODIGO from PRODUTOS where CODIGO_BARRAS = :B",
            [&](db::TIBSQL& q) { q.ParamByName("B")->SetAsString(p.cEAN); },
            [&](db::TIBSQL& q) { produto = q.Fields(0)->AsString(); }, FBancoDados);
        if (!produto.empty()) {
            try {
                d.FieldByName("PRODUTO")->SetAsString(produto);
            } catch (const std::exception& e) {
                ui::MessageDlg("Erro ao processar item: " + p.cProd + "-" + p.xProd + "\r" + "EAN: " + p.cEAN +
                                   "\r\r" + e.what(),
                               ui::mtWarning, ui::mbOK);
            }
        }
    }
    {
        rtl::TFlagGuard calc(FCalculandoTotalItem);
        rtl::TFlagGuard auto_(PreenchimentoAutomatico);
        d.FieldByName("QUANT")->SetAsCurrency(p.qCom);
        d.FieldByName("UNIDADE")->SetAsString(unidade);
        if (!porCodigo && !d.FieldByName("PRODUTO")->IsNull() &&
            iguaisSemCaixa(unidade, d.FieldByName("UNIDADE_PRODUTO")->AsString()))
            d.FieldByName("FATOR_CONVERSAO")->SetAsFloat(1);
        // The item's total is the note's, and so is its unit value (to the
        // column's places), not the total divided by the quantity.
        d.FieldByName("VALORTOTAL")->SetAsCurrency(p.vProd);
        FValorUnitLembrado = Currency::FromDouble(p.vUnCom);
        d.FieldByName("VALORUNIT")->SetAsCurrency(FValorUnitLembrado);
    }
    auto m = [&](const char* campo, Currency v) { d.FieldByName(campo)->SetAsCurrency(v); };
    m("VALOR_FRETE", p.vFrete);
    m("VALOR_SEGURO", p.vSeg);
    m("VALOR_DESPESAS", p.vOutro);
    // What else of the item makes up the note's total (vNF) and has no
    // column of its own: the import tax (vII), the IPI of a return
    // (vIPIDevol), the ST's PIS and COFINS the note adds; an item the note
    // does not add to its total (indTot 0) takes its value and its ST off
    // it again, as the layout's totals leave them out.
    Currency outros = det.Imposto.II.vII + det.vIPIDevol;
    const bool compoe = p.IndTot == itSomaTotalNFe;
    if (compoe && det.Imposto.PISST.indSomaPISST == ispPISSTCompoe) outros += det.Imposto.PISST.vPIS;
    if (compoe && det.Imposto.COFINSST.indSomaCOFINSST == iscCOFINSSTCompoe) outros += det.Imposto.COFINSST.vCOFINS;
    if (!compoe) outros -= p.vProd;
    if (!compoe || direto) outros -= icms.vICMSST + icms.vFCPST + icms.vICMSMonoReten;
    if (direto) outros -= det.vIPIDevol;
    m("VALOR_OUTROS", outros);
    m("VDESCONTO", p.vDesc);
    m("BASECALC_ICMS", icms.vBC);
    m("ALIQ_ICMS", icms.pICMS);
    m("VALOR_ICMS", icms.vICMS);
    m("BASECALC_ICMS_FCP", icms.vBCFCP);
    m("ALIQ_ICMS_FCP", icms.pFCP);
    m("VALOR_ICMS_FCP", icms.vFCP);
    m("MARGEM_ICMS_ST", icms.pMVAST);
    m("BASECALC_ICMS_ST", icms.vBCST);
    m("ALIQ_ICMS_ST", icms.pICMSST);
    m("VALOR_ICMS_ST", icms.vICMSST);
    m("ALIQ_ICMS_MONO", icms.adRemICMS);
    m("VALOR_ICMS_MONO", icms.vICMSMono);
    m("ALIQ_ICMS_MONO_RETEN", icms.adRemICMSReten);
    m("VALOR_ICMS_MONO_RETEN", icms.vICMSMonoReten);
    m("BASECALC_ICMS_FCP_ST", icms.vBCFCPST);
    m("ALIQ_FCP_ST", icms.pFCPST);
    m("VALOR_ICMS_FCP_ST", icms.vFCPST);
    m("BASECALC_IPI", det.Imposto.IPI.vBC);
    m("ALIQ_IPI", det.Imposto.IPI.pIPI);
    m("VALOR_IPI", det.Imposto.IPI.vIPI);
    // The item's IPI rate is the note's (its fiscal record's IPI follows it).
    if (det.Imposto.IPI.pIPI > Currency()) d.FieldByName("IPI")->SetAsCurrency(det.Imposto.IPI.pIPI);
    m("BASECALC_PIS", det.Imposto.PIS.vBC);
    m("ALIQ_PIS", det.Imposto.PIS.pPIS);
    m("VALOR_PIS", det.Imposto.PIS.vPIS);
    m("BASECALC_COFINS", det.Imposto.COFINS.vBC);
    m("ALIQ_COFINS", det.Imposto.COFINS.pCOFINS);
    m("VALOR_COFINS", det.Imposto.COFINS.vCOFINS);
    m("VALOR_DESON_ICMS", icms.vICMSDeson);
    // The supplier's CSTs are its exit's: the entry takes their entry pairs
    // (the IPI's by its table, PIS and COFINS by the entry codes the
    // settings give the entry's type), or leaves them to the user.
    const std::string tipoEntrada = aparar(TabelaPrincipal.FieldByName("TIPO")->AsString());
    const auto entrada = [&](const char* campo, const char* imposto, const std::string& saida) {
        const std::string e = CSTEntradaDaSaida(imposto, tipoEntrada, saida, FBancoDados);
        if (!e.empty()) d.FieldByName(campo)->SetAsString(e);
    };
    entrada("CST_IPI", "ipi", CSTIPIParaStr(det.Imposto.IPI.CST));
    entrada("CST_PIS", "pis", CSTPISParaStr(det.Imposto.PIS.CST));
    entrada("CST_COFINS", "cofins", CSTCOFINSParaStr(det.Imposto.COFINS.CST));
    if (!p.NCM.empty()) d.FieldByName("NCM")->SetAsString(p.NCM);
    if (!p.CEST.empty()) d.FieldByName("CEST")->SetAsString(p.CEST);
    {
        const std::string origem = OrigemMercadoriaParaStr(icms.orig);
        int tipoProduto = 0;
        if (!d.FieldByName("PRODUTO")->IsNull())
            ConsultarLinhas(
                "select coalesce(TIPO, 0) from PRODUTOS where CODIGO = :C",
                [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsString(d.FieldByName("PRODUTO")->AsString()); },
                [&](db::TIBSQL& q) { tipoProduto = q.Fields(0)->AsInteger(); }, FBancoDados);
        const bool consumo = GetTipoEntrada() == teaCompraConsumo || tipoProduto == 7;
        const bool normal = crt == crtSimplesExcessoReceita || crt == crtRegimeNormal;
        const std::string c = CSTICMSParaStr(icms.CST).substr(0, 2);
        // Goods the supplier's note gives under ST (its ICMS withheld or
        // withheld before) carry no credit to the shop: they enter as CST
        // 60, with the CFOP of goods under ST, whatever the credit setting.
        const bool st = normal ? c == "10" || c == "30" || c == "60" || c == "70"
                               : CSOSNParaStr(icms.CSOSN) == "500";
        db::TField* cst = d.FieldByName("CST_ICMS");
        auto validar = cst->OnValidate;
        cst->OnValidate = nullptr;
        if (creditoICMS && consumo) {
            if (!FCSTConsumo.empty()) cst->SetAsString(origem + FCSTConsumo.substr(0, 2));
            d.FieldByName("ICMS")->Clear();
        } else if (st && !consumo) {
            d.FieldByName("ICMS")->SetAsCurrency(Currency());
            cst->SetAsString(origem + "60");
        } else if (creditoICMS && normal) {
            d.FieldByName("ICMS")->SetAsCurrency(icms.pICMS);
            cst->SetAsString(origem + c);
        } else if (creditoICMS && (crt == crtSimplesNacional || crt == crtMEI)) {
            cst->SetAsString(origem + cstDoCSOSN(CSOSNParaStr(icms.CSOSN)));
            if (creditoSN && icms.pCredSN > Currency()) d.FieldByName("ICMS")->SetAsCurrency(icms.pCredSN);
        }
        cst->OnValidate = validar;
    }
    // The CFOP of entry follows the CST the item came to have, as
    // the CST's own validation makes it.
    AtualizarCFOPItem();
    if (!d.FieldByName("ICMS")->IsNull() && d.FieldByName("ICMS")->AsCurrency().IsZero())
        d.FieldByName("ICMS")->Clear();
    d.Post();
}

int TDMCompras::cadastrarFornecedor(const std::string& Documento, const std::function<void(TDMContatos&)>& Preencher) {
    // A new supplier with the document, which the user completes and saves
    // in the people window; only a person saved with that document is taken.
    ExigirTelaDoMenu("Pessoas1");
    auto* pessoas = ui::New<TDMContatos>(this, FBancoDados);
    struct Liberar {
        TDMContatos* m;
        ~Liberar() { ui::Free(m); }
    } liberar{pessoas};
    pessoas->Novo();
    db::TDataSet& t = pessoas->TabelaPrincipal;
    t.FieldByName("FORNECEDOR")->SetAsInteger(1);
    t.FieldByName("CLIENTE")->SetAsInteger(0);
    t.FieldByName("TIPO_PESSOA")->SetAsString("M");
    t.FieldByName("CPF_CNPJ")->SetAsString(Documento);
    if (Preencher) Preencher(*pessoas);
    // The window, a new instance of its own, goes before its module: left
    // hidden, an activation its window system still delivers (the import's
    // progress window lets events through) would reach a freed module.
    if (TFormMCadastro* f = AbrirFormCadastro(ClasseFormContatosDireta(), pessoas, true, true, true)) ui::Free(f);
    if (!t.Active() || t.IsEmpty() || t.State() != db::TDataSetState::dsBrowse ||
        documentoComparado(t.FieldByName("CPF_CNPJ")->AsString()) != documentoComparado(Documento))
        return 0;
    return t.FieldByName("CODIGO")->AsInteger();
}

int TDMCompras::CadastrarEmitente(const TNFe& nfe) {
    // The issuer's data filled in.
    const auto& e = nfe.Emit.EnderEmit;
    return cadastrarFornecedor(FormatarCPFCNPJ(nfe.Emit.CNPJCPF), [&](TDMContatos& pessoas) {
        db::TDataSet& t = pessoas.TabelaPrincipal;
        auto texto = [](db::TDataSet& d, const char* campo, const std::string& valor) {
            db::TField& f = *d.FieldByName(campo);
            f.SetAsString(f.Size() > 0 ? rtl::Copy(rtl::Trim(valor), 1, f.Size()) : rtl::Trim(valor));
        };
        texto(t, "NOME_RAZAOSOCIAL", nfe.Emit.xNome);
        texto(t, "APELIDO_FANTASIA", nfe.Emit.xFant);
        db::TDataSet& en = pessoas.dstPessoaEndereco;
        if (!db::InEditModes(en.State())) {
            if (en.IsEmpty()) en.Append();
            else en.Edit();
        }
        texto(en, "LOGRADOURO", e.xLgr);
        texto(en, "NUMERO", e.nro);
        texto(en, "COMPLEMENTO", e.xCpl);
        texto(en, "BAIRRO", e.xBairro);
        if (e.CEP > 0) {
            std::string cep = std::to_string(e.CEP);
            cep = std::string(cep.size() < 8 ? 8 - cep.size() : 0, '0') + cep;
            en.FieldByName("CEP")->SetAsString(ui::FormatMaskText("99.999-999;0", cep));
        }
        if (const int cidade = CodigoCidade(e.xMun, e.UF, FBancoDados); cidade > 0)
            en.FieldByName("CIDADE")->SetAsInteger(cidade);
        texto(t, "RG_IE", nfe.Emit.IE);
        texto(t, "TELEFONE", e.fone);
        texto(t, "IM", nfe.Emit.IM);
    });
}

bool TDMCompras::unidadeNova(const std::string& Unidade) const {
    return std::find(FUnidadesNovas.begin(), FUnidadesNovas.end(), Unidade) != FUnidadesNovas.end();
}

// One unit the note brought, on the statement's transaction; one another
// station registered meanwhile is kept as it registered it.
void TDMCompras::registrarUnidade(db::TIBSQL& q, const std::string& Unidade) {
    q.SQL().SetText(
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) select cast(:U as varchar(6)), cast(:U as varchar(6)), 1 "
        "from RDB$DATABASE where not exists (select 1 from UNIDADES where UNIDADE = :U)");
    q.ParamByName("U")->SetAsString(Unidade);
    q.ExecQuery();
    q.Close();
}

// With the entry's save, on its transaction.
void TDMCompras::gravarUnidadesNovas() {
    for (const std::string& u : FUnidadesNovas) {
        db::TIBSQL q(FBancoDados, &TRLocal);
        registrarUnidade(q, u);
    }
}

}  // namespace quarv
