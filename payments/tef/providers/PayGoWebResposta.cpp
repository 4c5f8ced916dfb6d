/*
 * Turns the information stored in a reply under numeric codes into the reply's named fields. One
 * pass over the stored lines fills what a single code decides; receipts and instalments are then
 * worked out by looking codes up directly, and the closing steps settle what depends on several
 * codes. That order matters, because the instalments read the total, the NSU and the local date
 * set by the pass, and the confirmation needs the QR code. All results go into the reply passed
 * in; the network table is the only shared data consulted.
 */
#include "payments/tef/providers/PayGoWebResposta.h"

#include <algorithm>
#include <cstdio>

#include "payments/tef/providers/PayGoRedes.h"
#include "payments/tef/providers/PayGoWebCodigos.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// A text of four characters or fewer is returned whole, which also keeps the unsigned subtraction
// from wrapping round.
std::string UltimosQuatro(const std::string& t) { return t.size() > 4 ? t.substr(t.size() - 4) : t; }

std::string Texto(TREZoTEFDResp& r, uint16_t codigo) { return r.LeInformacao(codigo, 0).AsBinary(); }

// A text of blanks counts as missing, so a receipt holding only spaces gives way to the next
// choice.
bool Vazio(const std::string& t) { return rtl::Trim(t).empty(); }

// The copies the library marked for printing, from the receipts it gave.
void MapearComprovantes(TREZoTEFDResp& r) {
    std::string escolha = rtl::Trim(Texto(r, PWINFO_RCPTPRN));
    // No choice means both copies: 1 is the customer's, 2 the establishment's and 3 both.
    if (escolha.empty()) escolha = "3";
    const std::string loja = Texto(r, PWINFO_RCPTMERCH), completo = Texto(r, PWINFO_RCPTFULL);
    const bool viaCliente = escolha == "1" || escolha == "3";
    // A merchant receipt brings the establishment copy even when the choice is 1.
    const bool viaLoja = escolha == "2" || escolha == "3" || !Vazio(loja);
    std::string textoLoja, textoCliente;
    if (viaLoja) textoLoja = !Vazio(loja) ? loja : completo;
    if (viaCliente) {
        const std::string reduzida = Texto(r, PWINFO_RCPTCHSHORT), cliente = Texto(r, PWINFO_RCPTCHOLDER);
        // The order is the preferred form, then the other form, then the full receipt, so a
        // customer copy stays empty only when all three are blank.
        textoCliente = r.ViaClienteReduzida ? reduzida : cliente;
        if (Vazio(textoCliente)) textoCliente = r.ViaClienteReduzida ? cliente : reduzida;
        if (Vazio(textoCliente)) textoCliente = completo;
    }
    r.ImagemComprovante1aVia = LinhasDoTexto(textoCliente);
    r.ImagemComprovante2aVia = LinhasDoTexto(textoLoja);
    r.QtdLinhasComprovante =
        static_cast<int>(std::max(r.ImagemComprovante1aVia.size(), r.ImagemComprovante2aVia.size()));
}

// Every 30 days from the first due date (or 30 days after the transaction):
// the first instalment's amount, the others', the last one the rest.
void MapearParcelas(TREZoTEFDResp& r) {
    // Cleared before filling, so that mapping the same reply again does not append a second set.
    r.Parcelas.clear();
    r.QtdParcelas = LimiteParcelas(r.LeInformacao(PWINFO_INSTALLMENTS, 0).AsInteger());
    // Leaving here also keeps a zero count away from the division below.
    if (r.QtdParcelas <= 0) return;
    rtl::TDateTime vencimento = r.LeInformacao(PWINFO_INSTALLMDATE, 0).AsDate();
    // DateOf drops the time of day, so the due dates fall on whole days: a sale on 5 November at
    // 14:30 is first due on 5 December.
    if (vencimento == 0) vencimento = rtl::DateOf(r.DataHoraTransacaoLocal) + 30;
    rtl::Currency cada = rtl::Currency::FromDouble(r.LeInformacao(PWINFO_INSTALLMAMNT, 0).AsFloat());
    // Without a given amount the total is shared out and rounded to cents: 100.00 in 3 gives
    // 33.33.
    if (cada == rtl::Currency()) cada = rtl::Currency::FromDouble(rtl::RoundABNT(r.ValorTotal / r.QtdParcelas, 2));
    rtl::Currency primeira = rtl::Currency::FromDouble(r.LeInformacao(PWINFO_INSTALLM1AMT, 0).AsFloat());
    if (primeira == rtl::Currency()) primeira = cada;
    // What is still to be shared out. The last instalment takes it, so the amounts add up to the
    // total: 100.00 - 33.33 - 33.33 leaves 33.34.
    rtl::Currency resto = rtl::Currency::FromDouble(r.ValorTotal);
    for (int k = 1; k <= r.QtdParcelas; ++k) {
        TREZoTEFRespParcela p;
        p.Vencimento = vencimento;
        // The last instalment is tested before the first, so a single one takes the whole total
        // whatever amounts were given.
        const rtl::Currency valor = k == r.QtdParcelas ? resto : k == 1 ? primeira : cada;
        p.Valor = valor.ToDouble();
        p.NSUParcela = r.NSU;
        r.Parcelas.push_back(p);
        resto -= valor;
        vencimento += 30;
    }
}

}  // namespace

void MapearRespostaPayGoWeb(TREZoTEFDResp& r) {
    r.ImagemComprovante1aVia.clear();
    r.ImagemComprovante2aVia.clear();
    r.Debito = r.Credito = r.Digitado = false;
    // This and the cancelled transaction's date are built with += in the loop, so they must start
    // from zero on each call.
    r.TaxaServico = 0;
    r.DataHoraTransacaoCancelada = 0;
    TREZoTEFLinha linha;
    for (const std::string& texto : r.Conteudo().Conteudo()) {
        linha.SetLinha(texto);
        const rtl::TREZoInformacao& v = linha.Informacao();
        const std::string t = v.AsBinary();
        switch (linha.Identificacao()) {
            case PWINFO_POSID: r.SerialPOS = t; break;
            case PWINFO_TOTAMNT: r.ValorTotal = v.AsFloat(); break;
            case PWINFO_CURRENCY: r.Moeda = ISO4217ParaMoeda(static_cast<uint16_t>(v.AsInteger())); break;
            case PWINFO_FISCALREF: r.DocumentoVinculado = t; break;
            case PWINFO_CARDTYPE:
                // All three flags are set from the same value, so at most one is true; a 3 clears
                // them all.
                r.Credito = v.AsInteger() == 1;
                r.Debito = v.AsInteger() == 2;
                r.Voucher = v.AsInteger() == 4;
                break;
            case PWINFO_PRODUCTNAME: r.Instituicao = t; break;
            case PWINFO_DATETIME: r.DataHoraTransacaoLocal = v.AsTimeStampSQL(); break;
            case PWINFO_REQNUM:
                r.NumeroLoteTransacao = v.AsInt64();
                r.NSU_TEF = t;
                break;
            case PWINFO_AUTHSYST:
                r.Rede = t;
                // The network's name is kept even when the table does not know it; only the fiscal
                // fields depend on the lookup.
                if (!Vazio(t))
                    if (const TREZoTEFPayGoRede* rede = TabelaRedesPayGo().FindPGWeb(t)) {
                        // Only fills an empty brand: between this name and PWINFO_CARDNAME, the
                        // line met first wins.
                        if (r.NFCeSAT.Bandeira.empty()) r.NFCeSAT.Bandeira = rede->NomePGWeb;
                        r.NFCeSAT.CNPJCredenciadora = rede->CNPJ;
                        char cod[16];
                        // Padded with zeros to three digits, so a code 7 becomes 007.
                        std::snprintf(cod, sizeof cod, "%03d", rede->CodSATCFe);
                        r.NFCeSAT.CodCredenciadora = cod;
                    }
                break;
            case PWINFO_VIRTMERCH: r.Estabelecimento = t; break;
            case PWINFO_FINTYPE:
                switch (v.AsInteger()) {
                    case 2: r.ParceladoPor = parcADM, r.TipoOperacao = opParcelado; break;
                    case 4: r.ParceladoPor = parcLoja, r.TipoOperacao = opParcelado; break;
                    case 8: r.ParceladoPor = parcNenhum, r.TipoOperacao = opPreDatado; break;
                    case 16: r.ParceladoPor = parcNenhum, r.TipoOperacao = opOutras; break;
                    default: r.ParceladoPor = parcNenhum, r.TipoOperacao = opAvista;
                }
                break;
            case PWINFO_INSTALLMDATE: r.DataPreDatado = v.AsDate(); break;
            case PWINFO_CNFREQ: r.Confirmar = rtl::Trim(t) == "1"; break;
            case PWINFO_AUTLOCREF: r.Finalizacao = t; break;
            case PWINFO_AUTEXTREF: r.NSU = r.CodigoPSP = r.NFCeSAT.Autorizacao = t; break;
            case PWINFO_AUTHCODE: r.CodigoAutorizacaoTransacao = t; break;
            case PWINFO_AUTDATETIME: r.DataHoraTransacaoHost = v.AsTimeStampSQL(); break;
            case PWINFO_DISCOUNTAMT: r.Desconto = v.AsFloat(); break;
            case PWINFO_CASHBACKAMT: r.Saque = v.AsFloat(); break;
            case PWINFO_CARDNAME:
                r.CodigoBandeiraPadrao = t;
                if (r.NFCeSAT.Bandeira.empty()) r.NFCeSAT.Bandeira = t;
                break;
            case PWINFO_BOARDINGTAX:
            case PWINFO_TIPAMOUNT: r.TaxaServico += v.AsFloat(); break;
            // Date and time come under separate codes. A TDateTime holds days in its whole part
            // and the time in its fraction, so adding them works in either order.
            case PWINFO_TRNORIGDATE: r.DataHoraTransacaoCancelada += v.AsDate(); break;
            case PWINFO_TRNORIGNSU: r.NSUTransacaoCancelada = t; break;
            case PWINFO_TRNORIGAMNT: r.ValorOriginal = v.AsFloat(); break;
            case PWINFO_TRNORIGTIME: r.DataHoraTransacaoCancelada += v.AsTime(); break;
            case PWINFO_CARDENTMODE: r.Digitado = v.AsInteger() == 1 || v.AsInteger() == 256; break;
            case PWINFO_CARDFULLPAN:
            case PWINFO_DEFAULTCARDPARCPAN:
                r.BIN = t;
                r.NFCeSAT.UltimosQuatroDigitos = UltimosQuatro(t);
                break;
            case PWINFO_CARDEXPDATE: r.NFCeSAT.DataExpiracao = t; break;
            // Overwrites the brand, while the other cases fill it only when empty, so a standard
            // name prevails wherever its line stands.
            case PWINFO_CARDNAMESTD: r.NomeAdministradora = r.NFCeSAT.Bandeira = t; break;
            case PWINFO_CARDPARCPAN:
                // The partial number never replaces digits already taken from a full one.
                if (r.NFCeSAT.UltimosQuatroDigitos.empty()) r.NFCeSAT.UltimosQuatroDigitos = UltimosQuatro(t);
                break;
            case PWINFO_CHOLDERNAME: r.NFCeSAT.DonoCartao = t; break;
            case PWINFO_AUTHPOSQRCODE: r.QRCode = t; break;
            case PWINFO_DATETIMERCPT: r.DataHoraTransacaoComprovante = v.AsTimeStampSQL(); break;
            default: r.ProcessarTipoInterno(linha);
        }
    }
    MapearComprovantes(r);
    MapearParcelas(r);
    // Done after the loop because the date's line may be met before the one that gives the
    // operation type.
    if (r.TipoOperacao != opPreDatado) r.DataPreDatado = 0;
    r.Confirmar = r.Confirmar || !r.QRCode.empty();
    r.Sucesso = r.LeInformacao(PWINFO_RET, 0).AsInteger() == 0;
    if (r.Sucesso) {
        r.TextoEspecialOperador = Texto(r, PWINFO_RESULTMSG);
    } else {
        const std::string cancelamento = Texto(r, PWINFO_CNCDSPMSG);
        r.TextoEspecialOperador = !Vazio(cancelamento) ? cancelamento : Texto(r, PWINFO_RESULTMSG);
    }
    // Compared in upper case, so "Banricompras" and "vero" match as well.
    if (r.CodigoAutorizacaoTransacao.empty() && rtl::UpperCase(r.Instituicao) == "BANRICOMPRAS" &&
        rtl::UpperCase(r.Rede) == "VERO")
        r.CodigoAutorizacaoTransacao = r.NSU;
    // The blank test comes first, so front() is not called on an empty text. Only one leading
    // carriage return is removed.
    if (Vazio(r.TextoEspecialOperador)) r.TextoEspecialOperador = "TRANSACAO FINALIZADA";
    else if (r.TextoEspecialOperador.front() == '\r') r.TextoEspecialOperador.erase(0, 1);
}

}  // namespace quarv::tef
