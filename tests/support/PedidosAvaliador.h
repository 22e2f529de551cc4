#pragma once
// What the main window's two evaluator buttons send to the device, byte for
// byte, and the box shown when no device is registered for the store and
// till on screen.

#include <QByteArray>
#include <QString>

// "Testar avaliador".
inline const QByteArray CorpoDoTeste =
    R"({"pedidoVenda":"0110480010","nomeCliente":"Tavilo",)"
    R"("nomeVendedor":"Aqui vai o nome do vendedor","valorVenda":"1000","status":"teste"})";
// "Simular avaliação".
inline const QByteArray CorpoDaSimulacao =
    R"({"pedidoVenda":"0123456789","nomeCliente":"Cliente teste",)"
    R"("nomeVendedor":"Vendedor teste","valorVenda":"101.99","status":"avaliar"})";

inline const QString SemDispositivo =
    QStringLiteral("Não existe dispositivo cadastrado no \r\nbanco de dados para realizar avaliação,\r\n"
                   "é necessário registrar um dispositivo!");
