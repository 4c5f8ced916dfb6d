#include "common/Funcoes.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "common/IniComum.h"
#include "common/ValorPor.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/os/System.h"
#include "platform/os/Version.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

using namespace rtl;

namespace quarv {

// ---- Folders, files and INI -------------------------------------------------

std::string PastaAplicacao() {
    return IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program));
}

std::string NomeAplicacao(std::string_view arquivo) {
    const std::string nome =
        ExtractFileName(arquivo.empty() ? os::ProgramFileName() : std::string(arquivo));
    return ChangeFileExt(nome, "");
}

namespace {
// <base>/Teralim Rudaziza/<program>/. The user's folders are created when
// they can be; the machine-wide one is the administrator's, made only by what
// writes a file there: reading finds the defaults, and a write the user may not
// make reports the failure.
std::string PastaDoPrograma(os::TSpecialFolder base, std::string_view programa = {}) {
    const std::string pasta = IncludeTrailingPathDelimiter(PathCombine(
        PathCombine(os::GetSpecialFolder(base), PastaFabricante), programa.empty() ? NomeAplicacao() : std::string(programa)));
    if (base != os::TSpecialFolder::MachineConfig && !DirectoryExists(pasta)) ForceDirectories(pasta);
    return pasta;
}

std::string NomeArquivoIni() { return ChangeFileExt(ExtractFileName(os::ProgramFileName()), ".ini"); }
}  // namespace

std::string PastaUsuario() { return PastaDoPrograma(os::TSpecialFolder::UserConfig); }
std::string PastaComum() { return PastaDoPrograma(os::TSpecialFolder::MachineConfig); }
std::string PastaTravasEstacao() {
    return PathCombine(PathCombine(os::GetSpecialFolder(os::TSpecialFolder::MachineConfig), PastaFabricante), "travas");
}
std::string PastaDados() { return PastaDoPrograma(os::TSpecialFolder::UserData); }
std::string PastaSkinsUsuario() { return PastaDados() + "Skins" + PathDelim; }
std::string ArquivoSkin(const std::string& nome) {
    const std::string usuario = PastaSkinsUsuario() + nome;
    return FileExists(usuario) ? usuario : PastaAplicacao() + "Skins" + PathDelim + nome;
}
std::string PastaLogs() {
    const std::string pasta = PastaDados() + "Log" + PathDelim;
    if (!DirectoryExists(pasta)) ForceDirectories(pasta);
    return pasta;
}
std::string ArquivoIniUsuario() { return PastaUsuario() + NomeArquivoIni(); }
std::string ArquivoIniComum() { return PastaComum() + NomeArquivoIni(); }
std::string ArquivoIniComumUsuario() { return PastaUsuario() + NomeAplicacao() + "-maquina.ini"; }
std::string PastaDadosDe(std::string_view programa) { return PastaDoPrograma(os::TSpecialFolder::UserData, programa); }
std::string ArquivoIniUsuarioDe(std::string_view programa) {
    return PastaDoPrograma(os::TSpecialFolder::UserConfig, programa) + std::string(programa) + ".ini";
}
std::string ArquivoIniComumDe(std::string_view programa) {
    return PastaDoPrograma(os::TSpecialFolder::MachineConfig, programa) + std::string(programa) + ".ini";
}
std::string ArquivoIniComumUsuarioDe(std::string_view programa) {
    return PastaDoPrograma(os::TSpecialFolder::UserConfig, programa) + std::string(programa) + "-maquina.ini";
}

std::string NomeArquivoValido(std::string_view texto) {
    std::string r(texto);
    for (char& c : r)
        if (std::string_view(" \"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
    return r;
}

std::string LerInfoVersao(const std::string& arquivo, std::string_view nome) {
    const auto v = LerVersaoArquivo(arquivo);
    const std::pair<const char*, const std::string*> valores[] = {
        {"CompanyName", &v.CompanyName},       {"FileDescription", &v.FileDescription},
        {"FileVersion", &v.FileVersion},       {"InternalName", &v.InternalName},
        {"LegalCopyright", &v.LegalCopyright}, {"OriginalFilename", &v.OriginalFilename},
        {"ProductName", &v.ProductName},       {"ProductVersion", &v.ProductVersion},
        {"ModuleName", &v.ModuleName}};
    for (const auto& [chave, valor] : valores)
        if (nome == chave) return *valor;
    return {};
}

TVersaoArquivo LerVersaoArquivo(const std::string& arquivo) {
    // Only the running program carries its version block (fixed at build time);
    // other files have none.
    const std::string programa = os::ProgramFileName();
    if (!arquivo.empty() && ExpandFileName(ToNativePath(arquivo)) != programa) return {};
    const auto info = os::GetVersionInfo();
    TVersaoArquivo v;
    v.CompanyName = PastaFabricante;
    v.ProductName = NomeAplicacao();
    v.FileDescription = v.ProductName;
    v.InternalName = v.ProductName;
    v.OriginalFilename = ExtractFileName(programa);
    v.LegalCopyright = PastaFabricante;
    v.FileVersion = info.Text;
    v.ProductVersion = Format("%d.%d", {info.Major, info.Minor});
    return v;
}

// ---- Windows and dialogs ----------------------------------------------------

void TrazerParaTela(int& esquerda, int& topo, int largura, int altura, int larguraTela,
                    int alturaTela) {
    if (esquerda > larguraTela) esquerda = rtl::Max(larguraTela - largura, 0);
    else if (esquerda + largura <= 0) esquerda = 0;
    if (topo > alturaTela) topo = rtl::Max(alturaTela - altura, 0);
    else if (topo < 0) topo = 0;
}

void RestaurarPosicaoForm(ui::TCustomForm& form) {
    TIniFile ini(ArquivoIniUsuario());
    const std::string& secao = form.Name();
    const int esquerda = ini.ReadInteger(secao, "Esquerda", form.Left());
    const int topo = ini.ReadInteger(secao, "Topo", form.Top());
    const int largura = ini.ReadInteger(secao, "Largura", form.ClientWidth());
    const int altura = ini.ReadInteger(secao, "Altura", form.ClientHeight());
    const int estado = ini.ReadInteger(secao, "EstadoForm", 0);
    form.SetClientWidth(largura);
    form.SetClientHeight(altura);
    const int larguraTela = ui::Screen().Width();
    const int alturaTela = ui::Screen().Height();
    int l = esquerda, t = topo;
    if (estado == ui::wsMinimized) {
        l = (larguraTela - form.Width()) / 2;
        t = (alturaTela - form.Height()) / 2;
    }
    TrazerParaTela(l, t, form.Width(), form.Height(), larguraTela, alturaTela);
    form.SetBounds(l, t, form.Width(), form.Height());
    form.SetWindowState(estado == ui::wsMaximized ? ui::wsMaximized : ui::wsNormal);
}

void SalvarPosicaoForm(ui::TCustomForm& form) {
    TIniFile ini(ArquivoIniUsuario());
    const std::string& secao = form.Name();
    ini.WriteInteger(secao, "EstadoForm", static_cast<int>(form.WindowState()));
    ini.WriteInteger(secao, "Esquerda", form.Left());
    ini.WriteInteger(secao, "Topo", form.Top());
    ini.WriteInteger(secao, "Largura", form.ClientWidth());
    ini.WriteInteger(secao, "Altura", form.ClientHeight());
    ini.UpdateFile();
}

bool Confirmar(std::string_view mensagem, bool padraoNao, ui::TCustomForm* dono) {
    if (!dono) dono = ui::Screen().ActiveForm();
    return ui::MessageBox("Confirmação", mensagem, ui::mtConfirmation, ui::mbYesNo,
                          padraoNao ? ui::mbNo : ui::mbYes, dono) == ui::mrYes;
}

ui::TCustomForm* MostrarFormAberto(const std::type_info& classe) {
    auto& tela = ui::Screen();
    for (int i = 0; i < tela.FormCount(); ++i) {
        ui::TCustomForm* f = tela.Forms(i);
        if (typeid(*f) == classe) {
            f->Show();
            f->BringToFront();
            return f;
        }
    }
    return nullptr;
}

ui::TComponent* DonoFormsAplicacao() { return &ui::Application(); }

std::string NomeLivre(const ui::TComponent* dono, const std::string& base, const ui::TComponent* alem) {
    std::string nome = base;
    auto ocupado = [&] {
        const ui::TComponent* c = dono ? dono->FindComponent(nome) : nullptr;
        return c && c != alem;
    };
    for (int n = 1; !base.empty() && ocupado(); ++n) nome = base + "_" + rtl::IntToStr(n);
    return nome;
}

void MostrarNovoForm(ui::TCustomForm* form) {
    try {
        form->AfterConstruction();
        form->Show();
    } catch (...) {
        ui::Free(form);
        throw;
    }
}

void MostrarModalELiberar(ui::TCustomForm* form) {
    try {
        form->AfterConstruction();
        form->ShowModal();
    } catch (...) {
        ui::Free(form);
        throw;
    }
    ui::Free(form);
}

int ProfundidadeCores() { return ui::Screen().ColorDepth(); }

// ---- Texts and numbers ------------------------------------------------------

char SeparadorDecimal() { return FormatSettings().DecimalSeparator; }

double ExtrairNumero(std::string_view texto) {
    const char sep = SeparadorDecimal();
    std::string s;
    for (char c : texto)
        if ((c >= '0' && c <= '9') || c == sep) s += c;
    return StrToFloat(s);
}

double ConverterTextoValor(std::string_view texto) {
    const char sep = SeparadorDecimal();
    std::string s;
    for (char c : texto)
        if ((c >= '0' && c <= '9') || c == sep || c == '+' || c == '-') s += c;
    if (s.empty()) return 0;
    if (s == "+" || s == "-") s += '0';
    const double valor = StrToFloat(s);
    return !texto.empty() && texto.front() == '(' ? -valor : valor;
}

std::string CompletarDireita(std::string_view texto, int tamanho, char preenchimento) {
    return PadRight(texto, tamanho, preenchimento);
}

std::string AlinharDireita(std::string_view texto, int tamanho) {
    if (Length(texto) >= tamanho) return std::string(texto);
    return PadLeft(texto, tamanho, ' ');
}

std::string Centralizar(std::string_view texto, int largura, char preenchimento) {
    std::string s = Trim(texto);
    int n = Length(s);
    if (n >= largura) return s;
    const int lados = (largura - n + 1) / 2;   // fill on each side, rounded up
    s = std::string(lados, preenchimento) + s + std::string(lados, preenchimento);
    if (n + 2 * lados > largura) s.erase(0, 1);   // the overshoot comes off the left
    return s;
}

std::string RepetirTexto(std::string_view texto, int vezes) {
    std::string r;
    if (vezes <= 0) return r;
    r.reserve(texto.size() * static_cast<size_t>(vezes));
    for (int i = 0; i < vezes; ++i) r += texto;
    return r;
}

namespace {
std::mutex medidorMutex;
TMedidorTexto& medidorImpressora() {
    static TMedidorTexto m;
    return m;
}
}  // namespace

void RegistrarMedidorImpressora(TMedidorTexto medidor) {
    std::lock_guard<std::mutex> lock(medidorMutex);
    medidorImpressora() = std::move(medidor);
}

std::string QuebrarTexto(std::string& texto, int largura, bool porImpressora) {
    if (!porImpressora) return QuebrarTexto(texto, largura, TMedidorTexto{});
    TMedidorTexto medidor;
    {
        std::lock_guard<std::mutex> lock(medidorMutex);
        medidor = medidorImpressora();
    }
    if (!medidor) throw Exception("Impressora não disponível para medir o texto.");
    return QuebrarTexto(texto, largura, medidor);
}

std::string QuebrarTexto(std::string& texto, int largura, const TMedidorTexto& medidor) {
    const auto medida = [&](std::string_view s) { return medidor ? medidor(s) : Length(s); };
    if (medida(texto) <= largura) {
        std::string linha = std::move(texto);
        texto.clear();
        return linha;
    }
    std::string candidato;
    if (!medidor) {
        candidato = Copy(texto, 1, largura);
    } else {
        // Longest prefix whose printed width fits.
        const auto chars = Chars(texto);
        for (const auto& c : chars) {
            if (medida(candidato + c) > largura) break;
            candidato += c;
        }
    }
    const auto blank = candidato.rfind(' ');
    std::string linha;
    if (blank != std::string::npos) {
        linha = candidato.substr(0, blank);
        texto.erase(0, blank + 1);
    } else {
        linha = candidato;
        texto.erase(0, candidato.size());
    }
    return linha;
}

std::string TruncarNaPalavra(std::string_view texto, int tamanho) {
    int p = Pos(" ", texto);
    if (p > 0 && p <= 3) {
        const int segundo = PosEx(" ", texto, p + 1);
        if (segundo > 0) p = segundo;
    }
    const std::string palavra = p > 0 ? Copy(texto, 1, p - 1) : std::string(texto);
    return Copy(palavra, 1, tamanho);
}

std::string LimparCaptionMenu(std::string_view caption) {
    std::string s = StringReplace(caption, "&", "", rfReplaceAll);
    if (EndsStr("...", s)) s.resize(s.size() - 3);
    return s;
}

std::string ManterCaracteres(std::string_view texto, std::string_view permitidos) {
    std::string r;
    for (const auto& c : Chars(texto))
        if (permitidos.find(c) != std::string_view::npos) r += c;
    return r;
}

void AdicionarNomeValor(rtl::TStringList& lista, std::string_view nome, std::string_view valor) {
    lista.Add(std::string(nome) + lista.NameValueSeparator + std::string(valor));
}

void AtribuirELiberar(rtl::TStringList& destino, rtl::TStringList* origem) {
    if (!origem) return;
    destino.Clear();
    for (int i = 0; i < origem->Count(); ++i) {
        destino.Add((*origem)[i]);
        destino.SetObjects(destino.Count() - 1, origem->Objects(i));
    }
    delete origem;
}

std::string NomeDoItem(const rtl::TStringList& lista, int indice) {
    const std::string& item = lista[indice];
    const size_t p = item.find(lista.NameValueSeparator);
    return p == std::string::npos ? std::string() : item.substr(0, p);
}

std::string Concatenar(const std::vector<std::string>& valores, std::string_view separador) {
    std::string r;
    for (const auto& v : valores) {
        if (v.empty()) continue;
        if (!r.empty()) r += separador;
        r += v;
    }
    return r;
}

std::string ObterCampo(std::string_view texto, char separador, int indice) {
    if (indice < 0) return {};
    const auto campos = SplitString(texto, std::string_view(&separador, 1));
    return indice < static_cast<int>(campos.size()) ? campos[static_cast<size_t>(indice)]
                                                     : std::string();
}

std::string FormatarNumeroPonto(double valor, int decimais) {
    const std::string mascara =
        "###########0." + std::string(static_cast<size_t>(rtl::Max(decimais, 0)), '0') + "####";
    return FormatFloat(mascara, valor, InvariantFormatSettings());
}

uint8_t ValorOuPadrao(uint8_t a, uint8_t b) { return a != 0 ? a : b; }

double TruncarCentavos(double valor) {
    return static_cast<double>(Trunc(valor * 100 + 0.0001)) / 100;
}

std::string ValorPorExtenso(double valor) {
    TValorPorExtenso extenso;
    extenso.SetValor(valor);
    return extenso.Texto();
}

// ---- Check digits -----------------------------------------------------------

std::string Modulo11(std::string_view digitos, int pesoMaximo, int& resto) {
    int soma = 0;
    int peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        if (*it < '0' || *it > '9')
            throw EConvertError(Format("'%s' não é um número válido", {std::string(digitos)}));
        soma += (*it - '0') * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    resto = soma % 11;
    return resto == 0 ? "0" : IntToStr(11 - resto);
}

std::string Modulo11(std::string_view digitos, int pesoMaximo) {
    int resto = 0;
    return Modulo11(digitos, pesoMaximo, resto);
}

bool CPFCNPJValido(std::string_view texto) {
    return rtl::ValidarCNPJouCPF(rtl::CaracteresCPFCNPJ(texto));
}

std::string FormatarCPFCNPJ(std::string_view texto) {
    std::string d = rtl::CaracteresCPFCNPJ(texto);
    if (d.empty()) return {};
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" +
               d.substr(8, 4) + "-" + d.substr(12, 2);
    // Longer, or with letters where a CPF has none: no document's mask fits.
    if (d.size() > 11 || rtl::TemLetraCPFCNPJ(d)) return d;
    d.insert(0, 11 - d.size(), '0');   // a CPF kept as a number lost its leading zeros
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string DigitosCPFCNPJDoLeiaute(std::string_view documento, std::string_view campo, std::string_view arquivo) {
    if (rtl::TemLetraCPFCNPJ(documento))
        throw Exception("O CNPJ " + rtl::Trim(documento) + " (" + std::string(campo) + ") é alfanumérico, e o leiaute do " +
                        std::string(arquivo) + " só admite CPF/CNPJ de dígitos: o arquivo não foi gravado.");
    return SomenteNumeros(documento);
}

std::string RecusaCNPJAlfanumericoNFCe(std::string_view documento) {
    if (!rtl::TemLetraCPFCNPJ(documento)) return {};
    return "O CNPJ " + FormatarCPFCNPJ(documento) + " do consumidor é alfanumérico, e a NFC-e só admite CPF/CNPJ de dígitos";
}

// ---- Scrambler --------------------------------------------------------------

namespace {
#ifndef QUARV_CHAVE_EMBARALHAMENTO
#error "QUARV_CHAVE_EMBARALHAMENTO (eight hexadecimal digits) comes from the build settings"
#endif

bool LerChave(std::string_view hex, uint8_t (&chave)[4]) {
    if (hex.size() != 8) return false;
    for (size_t i = 0; i < 4; ++i) {
        int v = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[i * 2 + j];
            int n;
            if (c >= '0' && c <= '9') n = c - '0';
            else if (c >= 'a' && c <= 'f') n = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') n = c - 'A' + 10;
            else return false;
            v = v * 16 + n;
        }
        chave[i] = static_cast<uint8_t>(v);
    }
    return true;
}

struct ChaveEmbaralhamento {
    uint8_t bytes[4] = {0, 0, 0, 0};
    ChaveEmbaralhamento() {
        if (!LerChave(QUARV_CHAVE_EMBARALHAMENTO, bytes))
            throw Exception("Chave de embaralhamento inválida nas configurações do sistema.");
    }
};

const ChaveEmbaralhamento& ChaveConfigurada() {
    static const ChaveEmbaralhamento chave;
    return chave;
}
}  // namespace

std::string EmbaralharXOR(std::string_view texto, const uint8_t (&chave)[4]) {
    std::string r(texto);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(static_cast<uint8_t>(r[i]) ^ chave[i % 4]);
    return r;
}

std::string EmbaralharXOR(std::string_view texto) { return EmbaralharXOR(texto, ChaveConfigurada().bytes); }

// ---- Dates ------------------------------------------------------------------

bool DiferencaDatas(TDateTime anterior, TDateTime posterior, int& anos, int& meses, int& dias) {
    anos = meses = dias = 0;
    if (anterior == 0 || posterior == 0 || DateOf(anterior) > DateOf(posterior)) return false;
    int aE, mE, dE, aL, mL, dL;
    DecodeDate(anterior, aE, mE, dE);
    DecodeDate(posterior, aL, mL, dL);
    anos = aL - aE;
    if (mL < mE) {
        meses = 12;
        --anos;
    }
    meses += mL - mE;
    if (dL < dE) {
        dias = DaysInAMonth(aE, mE);
        if (meses == 0) {
            meses = 11;
            --anos;
        } else {
            --meses;
        }
    }
    dias += dL - dE;
    return true;
}

std::string DiferencaDatasTexto(TDateTime anterior, TDateTime posterior) {
    int anos, meses, dias;
    if (!DiferencaDatas(anterior, posterior, anos, meses, dias)) return {};
    std::string r;
    if (anos != 0) r += Format("%da ", {anos});
    if (meses != 0) r += Format("%dm ", {meses});
    if (dias != 0) r += Format("%dd", {dias});
    return TrimRight(r);
}

TDateTime DomingoPascoa(int ano) {
    // Gregorian computus in its arithmetic form (valid for every Gregorian year).
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return EncodeDate(ano, mes, dia);
}

bool Feriado(TDateTime data) {
    int ano, mes, dia;
    DecodeDate(data, ano, mes, dia);
    static constexpr int fixos[][2] = {{1, 1},  {21, 4},  {1, 5},   {7, 9},   {12, 10},
                                       {2, 11}, {15, 11}, {20, 11}, {25, 12}};
    for (const auto& f : fixos)
        if (f[0] == dia && f[1] == mes) return true;
    const TDateTime pascoa = DomingoPascoa(ano);
    const TDateTime dataSemHora = DateOf(data);
    for (int deslocamento : {-47, -2, 0, 60})
        if (dataSemHora == pascoa + deslocamento) return true;
    return false;
}

bool DataDeDinheiroAceita(TDateTime data) {
    static const TDateTime minima = EncodeDate(1900, 1, 1), maxima = EncodeDate(2099, 12, 31);
    return std::floor(data) >= minima && std::floor(data) <= maxima;
}

std::string RecusaDataDeDinheiro(TDateTime data, std::string_view campo) {
    return "A data " + FormatDateTime("dd/mm/yyyy", data) + " do campo '" + std::string(campo) +
           "' está fora das datas aceitas (de 01/01/1900 a 31/12/2099)";
}

TDateTime DataCredito(TDateTime dia, int diasCredito, bool proximoDiaUtil) {
    TDateTime d = IncDay(DateOf(dia), diasCredito);
    while (proximoDiaUtil && (DayOfWeek(d) == 1 || DayOfWeek(d) == 7 || Feriado(d))) d = IncDay(d, 1);
    return d;
}

// ---- System -----------------------------------------------------------------

std::string NomeComputador() { return os::ComputerName(); }

std::string EnderecoIP(const std::string& host) {
    const std::string ip = os::HostIPv4(host);
    return ip.empty() ? "0.0.0.0" : ip;
}

bool ProcessoEmExecucao(const std::string& executavel) {
    if (executavel.find('/') == std::string::npos) return os::ProcessRunning(executavel);
    const std::string caminho = ToNativePath(executavel);
    for (const auto& p : os::ListProcesses())
        if (!p.Path.empty() && SameText(p.Path, caminho)) return true;
    return false;
}

namespace {
// Program and arguments of a command line; double quotes group blanks.
std::vector<std::string> DividirLinhaComando(std::string_view linha) {
    std::vector<std::string> partes;
    std::string atual;
    bool aspas = false, temParte = false;
    for (char c : linha) {
        if (c == '"') {
            aspas = !aspas;
            temParte = true;
        } else if (c == ' ' && !aspas) {
            if (temParte) partes.push_back(std::move(atual));
            atual.clear();
            temParte = false;
        } else {
            atual += c;
            temParte = true;
        }
    }
    if (temParte) partes.push_back(std::move(atual));
    return partes;
}

// Starts the command line (the program and its arguments, no shell; the
// extra arguments after those of the line). EOSError when it cannot start.
void Executar(std::string_view linhaComando, const std::vector<std::string>& extras, bool aguardar,
              const std::string& pastaTrabalho) {
    auto partes = DividirLinhaComando(linhaComando);
    if (partes.empty()) return;
    const std::string programa = partes.front();
    partes.erase(partes.begin());
    partes.insert(partes.end(), extras.begin(), extras.end());
    const std::string pasta = pastaTrabalho.empty() ? std::string() : ToNativePath(pastaTrabalho);
    if (aguardar) os::RunProgram(programa, partes, -1, pasta);
    else os::StartProgram(programa, partes, pasta);
}
}  // namespace

void ExecutarEAguardar(const std::string& linhaComando, const std::string& pastaTrabalho) {
    try {
        Executar(linhaComando, {}, true, pastaTrabalho);
    } catch (const os::EOSError&) {
        // A program that cannot start is no error for the caller.
    }
}

void ExecutarPrograma(const std::string& linhaComando, bool novaInstancia) {
    // The desktop decides which window comes forward: each call starts the
    // program, a running one is not looked for.
    (void)novaInstancia;
    try {
        Executar(linhaComando, {}, false, {});
    } catch (const os::EOSError&) {
    }
}

std::string ProgramaConfigurado(std::string_view chave) {
    const TIniComum ini;
    return Trim(ini.ReadString("Programas", chave, chave == ProgramaEditorTexto ? "xdg-open" : ""));
}

bool ExecutarProgramaConfigurado(std::string_view chave, const std::vector<std::string>& argumentos) {
    const std::string comando = ProgramaConfigurado(chave);
    if (comando.empty()) {
        if (const std::string aviso = AvisoChaveIgnorada("Programas", chave); !aviso.empty()) {
            ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
            return false;
        }
        ui::MessageDlg(Format("Esta função não está disponível neste computador.\n\n"
                              "O programa é configurado na chave \"%s\" da seção [Programas] de %s.",
                              {std::string(chave), ArquivoIniComum()}),
                       ui::mtInformation, ui::mbOK);
        return false;
    }
    try {
        Executar(comando, argumentos, false, {});
    } catch (const os::EOSError& e) {
        ui::MessageDlg(e.Message(), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}


}  // namespace quarv
