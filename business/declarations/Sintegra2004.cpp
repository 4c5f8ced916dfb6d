/*
 * Sets the rules by which Sintegra fields are formatted and writes the records 90 that close the
 * file. The classifier is handed to the base class in the constructor; Gravar remembers the
 * informant from record 10, and GravarRegistro90 needs that record and the detail lines already
 * appended, since it repeats the one and counts the others.
 */
#include "business/declarations/Sintegra2004.h"

#include "business/declarations/TiposSintegra.h"
#include "platform/rtl/Strings.h"

namespace quarv::sintegra {

namespace {
std::string Oito(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
    return s;
}
}  // namespace

bool TClassificadorSintegra::ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const {
    const std::string& nome = Entrada.GetNome();
    // Tested before the special-name exit, so that an IE field gets its format whatever
    // GetNomeEspecial says.
    if (nome == "IE" || nome.rfind("IE_", 0) == 0) {
        Formato = fcIEIsento;
        return true;
    }
    if (Entrada.GetNomeEspecial()) return false;
    const std::string& tipo = Entrada.GetTipo();
    if (tipo == "$") {
        Formato = fcValor2;
        return true;
    }
    if (tipo == "X") {
        Formato = fcAlfanumerico;
        return true;
    }
    return false;
}

std::shared_ptr<TDeclaracaoSintegra> TDeclaracaoSintegra::Create() { return std::make_shared<TDeclaracaoSintegra>(); }

TDeclaracaoSintegra::TDeclaracaoSintegra()
    : TBaseDeclaracaoSintegra(DicionarioSintegra(), false, '\0', Largura),
      FClassificador(std::make_shared<TClassificadorSintegra>()) {
    SetDeclaracaoAtual(FClassificador);
    SetCampoTipo(1);
    SetRemoverAcentos(true);
    SetRecusarNegativos(true);
    SetFormatoData("YYYYMMDD");
}

void TDeclaracaoSintegra::Gravar() {
    TBaseDeclaracaoSintegra::Gravar();
    if (GetDicionario().GetTipoAtual() == "10") {
        FCNPJ = LerTexto(2);
        FIE = rtl::Trim(LerTexto(3));
    }
}

void TDeclaracaoSintegra::GravarRegistro90() {
    constexpr int inicioPares = 31, tamanhoPar = 2 + 8;
    constexpr int porLinha = (Largura - inicioPares) / tamanhoPar * tamanhoPar;   // nine pairs
    TRegistro90 r = NovoRegistro90();
    std::string pares;
    int total = 0;
    for (const std::string& tipo : TiposRegistro({"10", "11"})) {
        const int n = TotalRegistros(tipo);
        pares += tipo + Oito(n);
        total += n;
    }
    // The pair "99" is not in pares yet, and the + 1 makes room for it: 8 pairs (80 characters)
    // give 80 / 90 + 1 = 1 line, 9 pairs give 2.
    const int linhas = static_cast<int>(pares.size()) / porLinha + 1;
    r.SetCNPJ(FCNPJ);
    r.SetIE(FIE);
    r.SetNumeroRegistro_T90(std::to_string(linhas));
    pares += "99" + Oito(total + linhas + 2);
    const std::string modelo = GetLinhaAtual();
    for (size_t i = 0; i < pares.size(); i += porLinha) {
        std::string linha = modelo;
        const std::string parte = pares.substr(i, porLinha);
        linha.replace(inicioPares - 1, parte.size(), parte);
        GravarLinha(linha);
    }
}

}  // namespace quarv::sintegra
