/*
 * Runs card transactions through a library loaded at run time, calling its exports by index and
 * casting each address to the signature it needs. IniciaFuncaoDPOS does the main work: it settles
 * the transaction type, calls the export, then reads the receipt from a file named after the
 * control number. Administrative functions that print are confirmed and finalised there; payments
 * stay open until CNF or NCN reaches the library. documentosProcessados_ links the two halves,
 * being emptied when a transaction starts and extended as documents are finalised.
 */
#include "payments/tef/providers/CliDTEF.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/CliDTEFResposta.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

// The exports, in the order they are resolved.
const char* const ExportacoesDPOS[] = {"IdentificacaoAutomacaoComercial",
                                   "TransacaoResgatePremio",
                                   "TransacaoRecargaCelular",
                                   "TransacaoCheque",
                                   "TransacaoCartaoCredito",
                                   "ConfirmaCartaoCredito",
                                   "TransacaoCartaoDebito",
                                   "ConfirmaCartaoDebito",
                                   "TransacaoCartaoVoucher",
                                   "TransacaoQRCode",
                                   "ConfirmaCartaoVoucher",
                                   "TransacaoCartaoFrota",
                                   "ConfirmaCartaoFrota",
                                   "TransacaoCancelamentoPagamento",
                                   "TransacaoPreAutorizacaoCartaoCredito",
                                   "TransacaoConsultaParcelas",
                                   "TransacaoResumoVendas",
                                   "TransacaoReimpressaoCupom",
                                   "ConfirmaCartao",
                                   "FinalizaTransacao",
                                   "ObtemLogUltimaTransacao",
                                   "InicializaDPOS",
                                   "FinalizaDPOS",
                                   "TransacaoEspecial",
                                   "TransacaoCancelamentoPagamentoCompleta"};
// These are indexes into ExportacoesDPOS, so both lists must keep the same order: xQRCode is 9 and
// "TransacaoQRCode" is element 9. xTotal sizes the address table, so a new export needs an entry
// in both lists, before xTotal here.
enum {
    xIdentificacao, xResgatePremio, xRecargaCelular, xCheque, xCredito, xConfirmaCredito, xDebito, xConfirmaDebito,
    xVoucher, xQRCode, xConfirmaVoucher, xFrota, xConfirmaFrota, xCancelamento, xPreAutorizacao, xConsultaParcelas,
    xResumoVendas, xReimpressao, xConfirmaCartao, xFinalizaTransacao, xObtemLog, xInicializa, xFinaliza, xEspecial,
    xCancelamentoCompleta, xTotal
};

using TSemArgumentos = int32_t (*)();
using TUmTexto = int32_t (*)(const char*);
using TDoisTextos = int32_t (*)(const char*, const char*);
using TTresTextos = int32_t (*)(const char*, const char*, const char*);
using TQuatroTextos = int32_t (*)(const char*, const char*, const char*, const char*);
using TCheque = int32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*, const char*);
using TRecarga = int32_t (*)(const char16_t*, const char16_t*, const char*);
using TArea = int32_t (*)(char*);
using TEspecial = int32_t (*)(int32_t, char*);
using TCancelamentoCompleta = int32_t (*)(char*, char*, char*, const char*, const char*);

std::string AnsiDPOS(const std::string& s) { return rtl::FromUtf8(s, rtl::TEncoding::Windows1252); }

// An area the library writes into, larger than the size it is told.
std::vector<char> AreaDPOS(size_t tamanho, std::string_view inicial = {}) {
    // The zeros past the stated size leave a terminator after a text that fills its field
    // completely. An initial text longer than the size is cut to it.
    std::vector<char> a(tamanho + 256, '\0');
    // An empty view may point nowhere: memcpy is not given that.
    if (!inicial.empty()) std::memcpy(a.data(), inicial.data(), std::min(inicial.size(), tamanho));
    return a;
}

// Stops at the first zero byte or at maximo, whichever comes first, so a field filled to its end
// without a terminator is still read within its size.
std::string TextoDaAreaDPOS(const std::vector<char>& a, size_t maximo) {
    const size_t n = ::strnlen(a.data(), maximo);
    return std::string(a.data(), n);
}

std::vector<std::string> LerComprovanteDPOS(const std::string& arquivo) {
    if (!rtl::FileExists(arquivo)) throw EREZoTEFArquivo("Não foi possível abrir o arquivo:\r\n" + arquivo);
    return LinhasDoTexto(rtl::ToUtf8(rtl::ReadFileBytes(arquivo), rtl::TEncoding::Windows1252));
}

}  // namespace

// The address table starts with one null for each export; null means not bound yet, which is what
// Carregar looks for.
TREZoTEFDCliDTEF::TREZoTEFDCliDTEF(TREZoTEFD& AOwner) : TREZoTEFDClass(AOwner), enderecos_(xTotal, nullptr) {
    SetArqReq({});
    SetArqResp({});
    SetArqSTS({});
    SetArqTemp({});
    SetGPExeName({});
    SetTipo(gpCliDTEF);
    SetName("CliDTEF", "TREZoTEFDCliDTEF");
    SetResp(std::make_unique<TREZoTEFDRespCliDTEF>());
}

TREZoTEFDCliDTEF::~TREZoTEFDCliDTEF() = default;

// The value is used as a prefix and joined directly to the receipt's file name, so a folder must
// be given with its final separator.
void TREZoTEFDCliDTEF::SetArqResp(const std::string& v) { arqResp_ = rtl::Trim(v); }

// Removing both marks makes the result independent of the decimal separator in use: 12.34 gives
// "1234" and then "000000001234", the amount in cents over 12 digits.
std::string TREZoTEFDCliDTEF::ValorDPOS(double Valor) {
    std::string t = rtl::FormatFloat("0.00", Valor);
    std::erase(t, ',');
    std::erase(t, '.');
    return rtl::PadLeft(t, 12, '0');
}

// Fits the document to six characters: "42" becomes "000042", "1234567" keeps its first six as
// "123456", and an empty one becomes "000000".
std::string TREZoTEFDCliDTEF::DocumentoDPOS(const std::string& Documento) {
    return Documento.size() > 6 ? Documento.substr(0, 6) : rtl::PadLeft(Documento, 6, '0');
}

// Can be called before any use of the library, as bound entries are skipped. It stops at the first
// export that cannot be found and names it; those bound before it stay bound, so a new attempt
// continues from there.
void TREZoTEFDCliDTEF::Carregar() {
    const std::string nome = PathDLL.empty() ? std::string(NomeBiblioteca)
                                             : rtl::IncludeTrailingPathDelimiter(PathDLL) + NomeBiblioteca;
    for (size_t i = 0; i < enderecos_.size(); ++i) {
        if (enderecos_[i]) continue;
        if (biblioteca_.Carregar(nome)) enderecos_[i] = biblioteca_.Endereco(ExportacoesDPOS[i]);
        if (!enderecos_[i])
            throw EREZoTEFDErro(std::string("Erro ao carregar a função:") + ExportacoesDPOS[i] + " de: " + NomeBiblioteca);
    }
}

int32_t TREZoTEFDCliDTEF::Confirmar(int i, const std::string& controle) {
    // The index must be that of an export taking a single text, because the cast is not checked.
    // The converted string is a temporary that lives until the call returns.
    return reinterpret_cast<TUmTexto>(Funcao(i))(AnsiDPOS(controle).c_str());
}

int32_t TREZoTEFDCliDTEF::Finalizar() { return reinterpret_cast<TSemArgumentos>(Funcao(xFinalizaTransacao))(); }

void TREZoTEFDCliDTEF::Inicializar() {
    if (Inicializado()) return;
    // Both events are required up front because IniciaFuncaoDPOS and FinalizaTransacaoDPOS call
    // them without testing them again.
    if (!OnExibeMenu) throw EREZoTEFDErro("Evento \"OnExibeMenu\" não programado");
    if (!OnObtemInformacao) throw EREZoTEFDErro("Evento \"OnObtemInformacao\" não programado");
    Carregar();
    reinterpret_cast<TSemArgumentos>(Funcao(xInicializa))();
    reinterpret_cast<TTresTextos>(Funcao(xIdentificacao))(AnsiDPOS(Owner().Identificacao.NomeAplicacao()).c_str(),
                                                          AnsiDPOS(Owner().Identificacao.VersaoAplicacao()).c_str(), "11");
    // Set before the pending transactions are handled, so the provider already counts as
    // initialised while that check runs.
    MarcarInicializado(true);
    GravaLog(Name() + " Inicializado CliDTEF");
    VerificarTransacoesPendentesClass(true);
}

void TREZoTEFDCliDTEF::DesInicializar() {
    // The address is null when the library was never loaded, and then there is nothing to close.
    // Library and addresses are kept, so a later Inicializar does not bind them again.
    if (Funcao(xFinaliza)) reinterpret_cast<TSemArgumentos>(Funcao(xFinaliza))();
    MarcarInicializado(false);
    GravaLog(Name() + " DesInicializado");
}

void TREZoTEFDCliDTEF::AtivarGP() { throw EREZoTEFDErro("CliDTEF não pode ser ativado localmente"); }

// Returns 0 when the function has run and -1 only when the operator leaves the ADM menu; any
// nonzero result from the library becomes an exception. Tipo as passed in counts only for names
// other than CRT, where the event decides it, and ADM, where the menu does.
int TREZoTEFDCliDTEF::IniciaFuncaoDPOS(int Tipo, const std::string& Nome, double Valor, std::string Documento) {
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    Carregar();
    if (Nome == "CRT") {
        int item = -1;
        OnObtemInformacao(item);
        if (item <= 0) throw EREZoTEFDErro("Tipo de cartão não informado");
        Tipo = item;
    }
    if (Nome == "ADM") {
        static const std::vector<std::string> opcoes = {"Cancelamento",       "Consulta de Parcelas", "Reimpressão",
                                                        "Resumo das Vendas",  "Resgate de Prêmios",
                                                        "Recarga de Celular", "Cancelamento via Qr Code"};
        // Parallel to opcoes, position by position: choosing index 2, "Reimpressão", gives type 7.
        // An option added or moved in one list must be changed in the other.
        static const int tipos[] = {6, 9, 7, 8, 11, 12, 14};
        for (int escolha = 0;;) {
            // Reached with 30 only when the handler set that choice and also asked to go back;
            // going back with another choice shows the menu again. The initial 0 just lets the
            // first turn pass this test.
            if (escolha == 30) return -1;
            bool voltar = false;
            escolha = -1;
            OnExibeMenu("Selecione a operação desejada", opcoes, escolha, voltar);
            if (voltar) continue;
            // A choice outside the list leaves Tipo at the 0 that ADM passes, which matches no
            // case below, so resultado stays -1 and the call ends in an exception.
            if (escolha >= 0 && escolha < static_cast<int>(opcoes.size())) Tipo = tipos[escolha];
            break;
        }
    }

    int32_t resultado = -1;
    const rtl::TDateTime agora = Owner().Agora();
    const std::string data = rtl::FormatDateTime("yyyymmdd", agora), hora = rtl::FormatDateTime("hhnnss", agora);
    // From here on only documents finalised after this start count as processed in
    // BackupJaConfirmado.
    documentosProcessados_.clear();
    std::string valorTexto = rtl::FormatFloat("0.00", Valor);
    std::erase(valorTexto, ',');
    std::erase(valorTexto, '.');
    GravaLog("*** IniciaFuncaoDPOS. Modalidade: " + Nome + " Valor: " + valorTexto + " Documento: " + Documento +
             " Data: " + data + " Hora: " + hora);
    const std::string valor = ValorDPOS(Valor), documento = AnsiDPOS(DocumentoDPOS(Documento));
    // The time serves as the control number sent to the library, and later as the receipt's file
    // name. Types 6 and 14 replace it with the number the library writes into its area.
    std::string controle = hora;
    const auto transacao = [&](int x) {
        return reinterpret_cast<TTresTextos>(Funcao(x))(valor.c_str(), documento.c_str(), controle.c_str());
    };
    switch (Tipo) {
    case 1: resultado = transacao(xCredito); break;
    case 2: resultado = transacao(xDebito); break;
    case 3: resultado = transacao(xVoucher); break;
    case 10: resultado = transacao(xFrota); break;
    case 5:
        resultado = reinterpret_cast<TCheque>(Funcao(xCheque))(valor.c_str(), documento.c_str(), controle.c_str(), "00",
                                                                "000", "00000000", "000");
        break;
    case 6: {
        std::vector<char> area = AreaDPOS(6);
        resultado = reinterpret_cast<TArea>(Funcao(xCancelamento))(area.data());
        // Trailing blanks are removed because this text becomes part of the receipt's file name.
        controle = rtl::TrimRight(TextoDaAreaDPOS(area, 6));
        break;
    }
    case 7: resultado = reinterpret_cast<TSemArgumentos>(Funcao(xReimpressao))(); break;
    case 8: resultado = reinterpret_cast<TUmTexto>(Funcao(xResumoVendas))(controle.c_str()); break;
    case 9: resultado = reinterpret_cast<TUmTexto>(Funcao(xConsultaParcelas))(controle.c_str()); break;
    case 11:
        resultado = reinterpret_cast<TDoisTextos>(Funcao(xResgatePremio))(documento.c_str(), controle.c_str());
        break;
    case 12:
        // The recharge's two texts go in 16-bit characters.
        resultado = reinterpret_cast<TRecarga>(Funcao(xRecargaCelular))(u"00", u"000000000", controle.c_str());
        break;
    case 13:
        resultado = reinterpret_cast<TQuatroTextos>(Funcao(xQRCode))(valor.c_str(), documento.c_str(),
                                                                      controle.c_str(), "");
        break;
    case 14: {
        std::vector<char> a = AreaDPOS(14), b = AreaDPOS(8), numero = AreaDPOS(8);
        resultado =
            reinterpret_cast<TCancelamentoCompleta>(Funcao(xCancelamentoCompleta))(a.data(), b.data(), numero.data(),
                                                                                    "S", "Q");
        // Only the third area is read back; the first two just give the library room to write.
        controle = TextoDaAreaDPOS(numero, 8);
        break;
    }
    default: break;
    }
    if (resultado != 0) throw EREZoTEFDErro("Retorno DTEF -> " + std::to_string(resultado));
    // Type 11 ends here: no receipt is read, the current reply is left as it was and the sequence
    // number does not advance.
    if (Tipo == 11) return 0;

    Resp().Clear();
    ++fpIDSeq;
    // Replaces an empty document only in the reply's fields; the library has already been given
    // "000000" for it.
    if (Documento.empty()) Documento = std::to_string(fpIDSeq);
    const bool administrativa = Tipo == 4 || Tipo == 6 || Tipo == 7 || Tipo == 8 || Tipo == 9 || Tipo == 12 || Tipo == 14;
    // Closes an administrative function at once, since no later CNF will do it. It runs after
    // success and also when reading or printing the receipt throws, so the library is not left
    // with the transaction open. Payments are skipped here and wait for CNF or NCN.
    auto fechar = [&] {
        if (!administrativa) return;
        Confirmar(xConfirmaCredito, controle);
        Finalizar();
    };
    try {
        if (Tipo == 7 || Tipo == 9) {
            const std::string ultimo = arqResp_ + "ULTIMO.PRN";
            // A missing file is not an error for these two types: nothing is printed and the
            // function still ends with 0. In the other branch LerComprovanteDPOS throws.
            if (rtl::FileExists(ultimo)) {
                const std::vector<std::string> linhas = LerComprovanteDPOS(ultimo);
                ApagarArquivoTEF(ultimo);
                ImprimirComprovante(linhas);
            }
        } else {
            // With the prefix "C:\dpos\", control 143005 and terminal "001", the file is
            // "C:\dpos\143005.001".
            const std::string arquivo = arqResp_ + controle + "." + NumeroTerminal;
            const std::vector<std::string> linhas = LerComprovanteDPOS(arquivo);
            if (administrativa) {
                ImprimirComprovante(linhas);
                ApagarArquivoTEF(arquivo);
            } else {
                // The same export is called twice; the second area starts with a keyword, which
                // the library finds there as its input before writing the log over it.
                std::vector<char> simples = AreaDPOS(258), estendido = AreaDPOS(258, "LOGESTENDIDO");
                reinterpret_cast<TArea>(Funcao(xObtemLog))(simples.data());
                reinterpret_cast<TArea>(Funcao(xObtemLog))(estendido.data());
                TREZoTEFArquivo& c = Resp().Conteudo();
                // Comes before the 899 fields because those are added to the content set here.
                c.SetConteudo(MontarResposta(controle, linhas,
                                             rtl::ToUtf8(TextoDaAreaDPOS(simples, 258), rtl::TEncoding::Windows1252),
                                             rtl::ToUtf8(TextoDaAreaDPOS(estendido, 258), rtl::TEncoding::Windows1252)));
                c.GravaInformacao(899, 100, Nome);
                c.GravaInformacao(899, 101, std::to_string(fpIDSeq));
                c.GravaInformacao(899, 102, Documento);
                // Rounded because a decimal amount is seldom exact in binary: 0.29 * 100 gives
                // 28.999..., which a plain conversion to integer would turn into 28 instead of 29.
                c.GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::llround(Valor * 100))));
                c.GravaInformacao(899, 104, std::to_string(Tipo));
                c.GravaInformacao(899, 130, "IMPRIMINDO...");
                // Qualified because the parameter Tipo hides the method of the same name.
                Resp().TipoGP = TREZoTEFDClass::Tipo();
                // Fills the properties from the fields above, so it has to follow the last of
                // them.
                Resp().ConteudoToProperty();
            }
        }
    } catch (...) {
        fechar();
        throw;
    }
    fechar();
    return 0;
}

bool TREZoTEFDCliDTEF::ImprimirComprovante(const std::vector<std::string>& linhas) {
    // The reply's backup stands while it prints; mouse and keyboard are
    // released again when it ends.
    return ImprimirBackup(linhas, "IMPRIMINDO...", true);
}

// Confirma does not decide whether the card transaction is confirmed: the type's confirmation is
// sent either way, and the flag only adds the finalising call when that confirmation returned 0.
void TREZoTEFDCliDTEF::FinalizaTransacaoDPOS(const std::string& Rede, bool Confirma, const std::string& NSU,
                                             const std::string& Documento) {
    Respostas.clear();
    Carregar();
    // A handler that leaves the value alone gets type 0, the general card confirmation; any
    // negative value is brought to -1, which finalises without confirming.
    int tipo = 0;
    OnObtemInformacao(tipo);
    if (tipo < 0) tipo = -1;
    documentosProcessados_ += Documento + "|";
    const rtl::TDateTime agora = Owner().Agora();
    GravaLog(std::string("*** FinalizaTransacaoDPOS. Confirma: ") + (Confirma ? "SIM" : "NAO") +
             " Documento: " + Documento + " Data: " + rtl::FormatDateTime("yyyymmdd", agora) +
             " Hora: " + rtl::FormatDateTime("hhnnss", agora));
    // "0" is what ADM passes: IniciaFuncaoDPOS has already closed the functions that print a
    // receipt, so no confirmation is sent a second time.
    if (Rede == "0") return;
    int32_t r = -1;
    switch (tipo) {
    case 0:
    case 13: r = Confirmar(xConfirmaCartao, NSU); break;
    case 1: r = Confirmar(xConfirmaCredito, NSU); break;
    case 2: r = Confirmar(xConfirmaDebito, NSU); break;
    case 3: r = Confirmar(xConfirmaVoucher, NSU); break;
    case 10: r = Confirmar(xConfirmaFrota, NSU); break;
    case -1: r = Finalizar(); break;
    default: break;
    }
    if (r == 0 && Confirma) Finalizar();
    // A result of 11 shows the message and goes through NCN, which finalises without a
    // confirmation.
    if (r == 11) {
        Owner().DoExibeMsg(opmOK, "Transação não efetuada.");
        NCN(Rede, NSU, {}, 0, {});
    }
}

bool TREZoTEFDCliDTEF::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
    return RegistrarPagamentoAprovado(IndiceFPG_ECF, Valor, "Impressora não responde\r\nDeseja imprimir novamente ?");
}

bool TREZoTEFDCliDTEF::ADM() {
    if (IniciaFuncaoDPOS(0, "ADM", 0, "0") != 0) return false;
    FinalizaTransacaoDPOS("0", true, {}, {});
    return true;
}

bool TREZoTEFDCliDTEF::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                           int) {
    ValidarValorPagamento(Valor);
    const int r = IniciaFuncaoDPOS(0, "CRT", Valor, DocumentoVinculado);
    // Reached only with r equal to 0: the -1 belongs to the ADM menu, and a failure in the library
    // leaves by exception, so no payment is recorded for it.
    ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return r == 0;
}

bool TREZoTEFDCliDTEF::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                           const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                           const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&) {
    ValidarValorPagamento(Valor);
    // Type 5 is passed directly, and as the name is not "CRT" the host is not asked for a card
    // type.
    const int r = IniciaFuncaoDPOS(5, "CHQ", Valor, DocumentoVinculado);
    ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return r == 0;
}

void TREZoTEFDCliDTEF::CNF(std::string Rede, std::string NSU, std::string, std::string DocumentoVinculado) {
    const TREZoTEFDRespostasPendentes& pend = Owner().RespostasPendentes();
    // The count includes the transaction being confirmed now, if it is not yet marked as sent.
    // With three open, and each marked after its turn, the calls see 3, 2 and 1, and only the
    // third passes true.
    int abertas = 0;
    for (int i = 0; i < pend.Count(); ++i)
        if (!pend.Objects(i).CNFEnviado()) ++abertas;
    // Only the last open transaction finalises the library's.
    FinalizaTransacaoDPOS(Rede, abertas <= 1, NSU, DocumentoVinculado);
}

bool TREZoTEFDCliDTEF::CNC(std::string Rede, std::string NSU, rtl::TDateTime, double, std::string) {
    FinalizaTransacaoDPOS(Rede, true, NSU, {});
    return true;
}

// The arguments are not used: the library is told only to finalise, with no confirmation before
// it. Carregar comes first because this may be the first call that needs the library.
void TREZoTEFDCliDTEF::NCN(std::string, std::string, std::string, double, std::string) {
    Carregar();
    Finalizar();
}

bool TREZoTEFDCliDTEF::BackupJaConfirmado(const TREZoTEFDResp& r) const {
    // The separators on both sides make the match exact: with "12|345|" stored, "|345|" is found
    // but "|34|" is not.
    return ("|" + documentosProcessados_).find("|" + r.DocumentoVinculado + "|") != std::string::npos;
}

void TREZoTEFDCliDTEF::ConfirmarEReimprimirTransacoesPendentes() { ConfirmarEReimprimirBackups(); }

// The request is three two-digit numbers and 32 blanks, 38 characters in all: "111101" at the
// start for a CPF, "141413" for the other types. The library answers in the same area. An empty
// result means either that the call failed or that nothing was typed.
std::string TREZoTEFDCliDTEF::ColetaPinPad(TREZoTEFDCliDTEFTipoColetaPinPad TipoColeta) {
    const int a = TipoColeta == tpColDigCPF ? 11 : 14, b = a, c = TipoColeta == tpColDigCPF ? 1 : 13;
    char pedido[64];
    std::snprintf(pedido, sizeof pedido, "%2.2d%2.2d%2.2d%-32s", a, b, c, "");
    Carregar();
    std::vector<char> area = AreaDPOS(std::strlen(pedido) + 1, pedido);
    if (reinterpret_cast<TEspecial>(Funcao(xEspecial))(121, area.data()) != 0) return {};
    const std::string texto = TextoDaAreaDPOS(area, area.size());
    // The first six characters are the answer's prefix and are dropped; a text no longer than that
    // holds no data.
    return texto.size() <= 6 ? std::string() : rtl::Trim(rtl::ToUtf8(texto.substr(6), rtl::TEncoding::Windows1252));
}

}  // namespace quarv::tef
