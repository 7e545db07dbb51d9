// The resource tree is compiled into this library; nothing else lives here.
namespace tarvo {
int resourcesLinked = 1;
}
